// The position conversion on any position file, carrying the scales into a sounding file: the raw
// survey file holds the header block and whole epochs copied from the lines, the sounding records
// of the epochs converted get their scale and nothing else changes.
//
// The first byte of the input chooses the sounding file: bits 0-5 its number of records, bit 6
// set for scales typed into the dialog (no sounding file given). The rest is the position file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "raw/position_conversion.h"
#include "raw/raw_survey_format.h"
#include "sounding/sounding_record.h"
#include "support/scales_into_sounding_file.h"
#include "text/messages.h"

namespace {

using namespace ostrel;
using namespace ostrel::fuzz;

constexpr std::size_t kHeaderLines = 1;
constexpr std::size_t kRawHeaderLines = 13;
constexpr std::int16_t kScaleWidthBefore = 1111;
constexpr std::int16_t kEndOfScaleBefore = 2222;

struct Options {
    int soundingRecords = 0;
    bool scalesFromFile = true;
};

Options OptionsOf(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return {data[0] & 0x3F, (data[0] & 0x40) == 0};
}

// Records as the depth conversion writes them, with scales that no patch writes.
std::string SoundingFile(int records) {
    sounding::Header header = sounding::MakeHeaderTemplate(15, kScaleWidthBefore, kEndOfScaleBefore);
    std::string file(static_cast<std::size_t>(records) * sounding::kRecordSize, '\0');
    for (int r = 0; r < records; ++r) {
        sounding::SetChannel(header, r % 2 ? 'L' : 'H');
        sounding::SetTimeOfDay(header, 1000 * r);
        char* record = file.data() + static_cast<std::size_t>(r) * sounding::kRecordSize;
        std::copy(header.begin(), header.end(), record);
        for (std::size_t k = 0; k < 2 * sounding::kSampleCount; ++k) {
            record[sounding::kHeaderSize + k] = static_cast<char>(r * 7 + k);
        }
    }
    return file;
}

// Field n of a line, the commas counted from its start; empty when the line has fewer fields.
std::string_view Field(std::string_view line, int n) {
    for (int comma = 1; comma < n; ++comma) {
        const std::size_t at = line.find(',');
        if (at == std::string_view::npos) return {};
        line.remove_prefix(at + 1);
    }
    return line.substr(0, line.find(','));
}

std::size_t Commas(std::string_view line) {
    std::size_t commas = 0;
    for (const char c : line) commas += c == ',';
    return commas;
}

// The scale after the 41st comma as strtod reads it, truncated toward zero; 0 when there is none.
double ScaleOfLine(std::string_view line) {
    for (int comma = 0; comma < 41; ++comma) {
        const std::size_t at = line.find(',');
        if (at == std::string_view::npos) return 0;
        line.remove_prefix(at + 1);
    }
    const std::string text(line);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0 : std::trunc(value);
}

// A time or a difference: fixed-point with exactly 3 decimals, no leading zeros, no exponent.
bool IsFixed3(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || text.size() != dot + 4) return false;
    std::string_view whole = text.substr(0, dot);
    if (!whole.empty() && whole.front() == '-') whole.remove_prefix(1);
    if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
    for (const char c : whole) {
        if (c < '0' || c > '9') return false;
    }
    for (const char c : text.substr(dot + 1)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

struct RawFile {
    std::size_t epochs = 0;
    bool closed = false;
};

// Checks the three lines of one epoch (and the mark before the second) against its position line,
// from line at on; returns the line after them.
std::size_t RequireEpoch(const std::vector<std::string_view>& raw, std::size_t at, std::size_t epoch,
                         std::string_view input, std::string& time) {
    const std::size_t pos = at + (epoch == 1 ? 1 : 0);
    Require(pos + 3 <= raw.size(), "an epoch is written whole");
    constexpr std::string_view kPos = "POS 0 ";
    Require(raw[pos].starts_with(kPos), "an epoch starts with its position");
    time = std::string(raw[pos].substr(kPos.size(), raw[pos].find(' ', kPos.size()) - kPos.size()));
    Require(IsFixed3(time), "the time of an epoch has 3 decimals");
    if (epoch == 1) Require(raw[at] == "FIX 099 " + time + " 0 0.000 0.000", "the second epoch is marked");
    Require(
        raw[pos] == std::string(kPos) + time + " " + std::string(Field(input, 2)) + " " + std::string(Field(input, 1)),
        "the position record copies X and Y");
    const std::string depth(Field(input, 3));
    Require(raw[pos + 1] == "EC2 0 " + time + " " + depth + " " + depth, "the echo-sounder record copies the depth");
    const std::string dft = "DFT 0 " + time + " ";
    Require(raw[pos + 2].starts_with(dft) && IsFixed3(raw[pos + 2].substr(dft.size())),
            "the difference record holds a difference with 3 decimals");
    return pos + 3;
}

RawFile RequireRawFile(std::string_view rawText, const std::vector<std::string_view>& inputLines) {
    RequireCrLfLines(rawText);
    Require(rawText.starts_with(raw::HeaderBlock()), "the raw survey file opens with the header block");
    const std::vector<std::string_view> raw = SplitLines(rawText);
    RawFile file;
    std::string time = "0.000";
    for (std::size_t at = kRawHeaderLines; at < raw.size();) {
        if (at + 1 == raw.size() && raw[at].starts_with("FIX 099 ")) {
            Require(raw[at] == "FIX 099 " + time + " 1 0.000 0.000", "the closing mark holds the last time");
            file.closed = true;
            break;
        }
        Require(file.epochs < inputLines.size(), "an epoch for each position line at most");
        at = RequireEpoch(raw, at, file.epochs, inputLines[file.epochs], time);
        ++file.epochs;
    }
    return file;
}

// Records of the epochs converted hold their epoch's scale; nothing else in the file changed.
void RequireScales(std::string_view after, std::string_view before, const std::vector<std::string_view>& inputLines,
                   std::size_t epochs) {
    Require(after.size() == before.size(), "the scale patch keeps the sounding file's size");
    for (std::size_t r = 0; r * sounding::kRecordSize < before.size(); ++r) {
        const std::size_t at = r * sounding::kRecordSize;
        const auto* record = reinterpret_cast<const unsigned char*>(after.data() + at);
        const bool patched = r / 2 < epochs;
        const double width = patched ? ScaleOfLine(inputLines[r / 2]) : kScaleWidthBefore;
        const double end = patched ? width : kEndOfScaleBefore;
        Require(sounding::LoadInt16(record + sounding::kScaleWidthOffset) == width &&
                    sounding::LoadInt16(record + sounding::kEndOfScaleOffset) == end,
                "the records of an epoch converted hold its scale, the others keep theirs");
        Require(
            after.substr(at, sounding::kScaleWidthOffset) == before.substr(at, sounding::kScaleWidthOffset) &&
                after.substr(at + sounding::kSampleCountOffset, sounding::kRecordSize - sounding::kSampleCountOffset) ==
                    before.substr(at + sounding::kSampleCountOffset,
                                  sounding::kRecordSize - sounding::kSampleCountOffset),
            "the scale patch changes only the scale fields");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder& folder = ScratchFolder::instance();
    folder.clear();
    const Options options = OptionsOf(data, size);
    const std::string_view positionFile =
        size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string soundingBefore = SoundingFile(options.soundingRecords);
    folder.writeInput("run.csv", positionFile);
    // The sounding file is an input only when the scales are typed: it is not to be patched.
    if (options.scalesFromFile) folder.write("run.bin", soundingBefore);
    else folder.writeInput("run.bin", soundingBefore);

    testing::RecordingExport run;
    RunFiles files;
    files.addInput(folder.path("run.csv"));
    const std::optional<std::string> soundingPath =
        options.scalesFromFile ? std::optional(folder.path("run.bin")) : std::nullopt;
    OutputFile output;
    const ConversionResult result = testing::ConvertPositionDataWithScalesInto(
        soundingPath, {folder.path("run.csv"), folder.path("run.raw")}, files, output, run);
    output.commit();

    folder.requireInputsUnchanged();
    const auto inputLines = DataLines(positionFile, kHeaderLines);
    const auto rawText = folder.read("run.raw");
    Require(rawText.has_value(), "the raw survey file exists once the position file could be read");
    const RawFile raw = RequireRawFile(*rawText, inputLines);
    if (options.scalesFromFile) RequireScales(*folder.read("run.bin"), soundingBefore, inputLines, raw.epochs);

    if (result.converted()) {
        Require(raw.closed, "a converted raw survey file is closed by its mark");
        Require(raw.epochs == inputLines.size(), "every position line is converted");
        Require(result.count == static_cast<std::int32_t>(raw.epochs) - 1,
                "the count is the lines converted minus one");
        Require(run.statusLine() == (raw.epochs ? Decimal(static_cast<std::int64_t>(raw.epochs) - 1) : ""),
                "the status line shows the last epoch");
    } else {
        Require(!raw.closed, "a failed raw survey file has no closing mark");
        Require(raw.epochs < inputLines.size(), "a failure stops at a position line");
        Require(IsOneOf(result.message, message::kPositionConversionFailures), "a failed position conversion says why");
        if (Commas(inputLines[raw.epochs]) < 5) {
            Require(result.message == message::kRawOutputTimeTagError, "a line without its time is a time tag error");
        }
    }
    return 0;
}
