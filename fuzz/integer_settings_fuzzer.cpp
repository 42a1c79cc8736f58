// The integer settings (draft, scale width, end of scale) on any text: an optional sign and decimal
// digits within signed 16 bits are stored in every record, anything else stops the export with
// its message before a file is created.
//
// Bit 0 of the first byte set means scales typed into the dialog; the rest is cut at every 0xFF
// byte into the draft, scale width and end of scale texts. The export converts a small sample.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_command.h"
#include "fuzz/fuzz_support.h"
#include "sounding/sounding_record.h"
#include "text/integer_setting.h"

namespace {

using namespace ostrel;
using namespace ostrel::fuzz;

constexpr char kSeparator = '\xff';
constexpr std::int16_t kScaleInPositionFile = 20;

std::string Samples() {
    return std::string(250, '5');
}

// Two epochs: four depth records, and one position line more than epochs.
std::string DepthFile() {
    std::string file = "Echo sounder export\nChannels\nRecord,Time,Gain,Channel,Samples\n";
    for (int i = 0; i < 4; ++i)
        file += "1,08:15:0" + std::to_string(i) + ".5,0," + (i % 2 ? "L" : "H") + "," + Samples() + "\n";
    return file;
}

std::string PositionFile() {
    std::string file = "Y,X,Depth H,Depth L,Flag,Time\n";
    for (int i = 0; i < 3; ++i) {
        file += "5432000.00,512000.00,14.75,14.87,0,08:15:0" + std::to_string(i) + ".5";
        for (int field = 7; field < 42; ++field) file += ",0";
        file += "," + std::to_string(kScaleInPositionFile) + "\n";
    }
    return file;
}

struct Expected {
    std::int16_t value = 0;
    std::string error;
};

// The setting as the dialog defines it, read without the core's help.
Expected ExpectedSetting(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return {0, quoted + " is not a valid integer value"};
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const long value = digits.size() > 5 ? 100000 : (digits.empty() ? 0 : std::stol(std::string(digits)));
    const long signedValue = negative ? -value : value;
    if (signedValue < -32768 || signedValue > 32767) return {0, quoted + " is out of range (-32768 to 32767)"};
    return {static_cast<std::int16_t>(signedValue), {}};
}

void RequireSameReading(std::string_view text, const Expected& expected) {
    const IntegerSetting setting = ReadIntegerSetting(text);
    Require(setting.error == expected.error, "a setting is refused exactly when it is not a 16-bit integer");
    Require(!setting.ok() || setting.value == expected.value, "a setting holds the value of its digits");
}

void RequireRecordsHold(std::string_view soundingFile, std::int16_t draft, std::int16_t scaleWidth,
                        std::int16_t endOfScale) {
    RequireSoundingRecords(soundingFile, draft);
    Require(soundingFile.size() == 4 * sounding::kRecordSize, "every depth line is a record");
    for (std::size_t at = 0; at < soundingFile.size(); at += sounding::kRecordSize) {
        const auto* record = reinterpret_cast<const unsigned char*>(soundingFile.data() + at);
        Require(sounding::LoadInt16(record + sounding::kScaleWidthOffset) == scaleWidth &&
                    sounding::LoadInt16(record + sounding::kEndOfScaleOffset) == endOfScale,
                "every record holds the scales");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder& folder = ScratchFolder::instance();
    folder.clear();
    const bool scalesFromFile = size == 0 || (data[0] & 1) == 0;
    const std::vector<std::string_view> texts =
        Split(size == 0 ? data : data + 1, size == 0 ? 0 : size - 1, kSeparator, 3);
    folder.writeInput("pos.csv", PositionFile());
    folder.writeInput("dpt.csv", DepthFile());

    testing::RecordingExport run;
    run.request.positionInput = folder.path("pos.csv");
    run.request.depthInput = folder.path("dpt.csv");
    run.request.outputName = "out";
    run.request.settings = {std::string(texts[0]), std::string(texts[1]), std::string(texts[2]), scalesFromFile};
    const ExportReport& report = run.execute();
    folder.requireInputsUnchanged();

    const Expected draft = ExpectedSetting(texts[0]);
    const Expected scaleWidth = ExpectedSetting(texts[1]);
    const Expected endOfScale = ExpectedSetting(texts[2]);
    RequireSameReading(texts[0], draft);
    RequireSameReading(texts[1], scaleWidth);
    RequireSameReading(texts[2], endOfScale);

    // The draft is read first, then the end of scale, then the scale width.
    std::string firstError = draft.error;
    if (!scalesFromFile && firstError.empty()) firstError = endOfScale.error;
    if (!scalesFromFile && firstError.empty()) firstError = scaleWidth.error;
    if (!firstError.empty()) {
        Require(report.outcome == ExportReport::Outcome::InvalidSetting && report.settingError == firstError,
                "the first setting that is not valid stops the export with its message");
        Require(!report.status && run.statusHistory.empty() && run.mismatches.empty(),
                "a setting error leaves the status line alone");
        Require(!folder.exists("out.bin") && !folder.exists("out.raw"), "a setting error creates no file");
        return 0;
    }
    Require(report.outcome == ExportReport::Outcome::Done && report.status == "Done",
            "valid settings convert the sample");
    Require(run.mismatches.empty(), "the sample's counts agree");
    const auto soundingFile = folder.read("out.bin");
    Require(soundingFile.has_value(), "the sounding file is written");
    if (scalesFromFile) {
        RequireRecordsHold(*soundingFile, draft.value, kScaleInPositionFile, kScaleInPositionFile);
    } else {
        RequireRecordsHold(*soundingFile, draft.value, scaleWidth.value, endOfScale.value);
    }
    return 0;
}
