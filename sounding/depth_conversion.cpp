#include "sounding/depth_conversion.h"

#include <optional>

#include "files/output_file.h"
#include "sounding/sounding_record.h"
#include "text/comma_fields.h"
#include "text/integer_setting.h"
#include "text/line_reader.h"
#include "text/number_text.h"
#include "text/time_of_day.h"

namespace ostrel {

namespace {

constexpr int kHeaderLines = 3;
// Channel letter and one skipped character stand between the third comma and the samples.
constexpr std::size_t kSamplesAfterThirdComma = 3;

// The record header every record starts from, or the error box text of a bad setting.
std::optional<sounding::Header> HeaderFromSettings(const Dialog& dialog, std::string& error) {
    const IntegerSetting draft = ReadIntegerSetting(dialog.draft());
    if (!draft.ok()) {
        error = draft.error;
        return std::nullopt;
    }
    if (dialog.cb()) return sounding::MakeHeaderTemplate(draft.value, 0, 0);
    const IntegerSetting endOfScale = ReadIntegerSetting(dialog.eos());
    if (!endOfScale.ok()) {
        error = endOfScale.error;
        return std::nullopt;
    }
    const IntegerSetting scaleWidth = ReadIntegerSetting(dialog.sw());
    if (!scaleWidth.ok()) {
        error = scaleWidth.error;
        return std::nullopt;
    }
    return sounding::MakeHeaderTemplate(draft.value, scaleWidth.value, endOfScale.value);
}

// One data line as a whole sounding record, or nothing when the line lacks its time, its commas
// or some of its 250 samples.
bool FormRecord(std::string_view line, sounding::Header& header, std::string& record) {
    const CommaFields commas(line, 3);
    if (commas.commas() < 1) return false;
    const auto time = ReadTimeOfDay(commas.afterComma(1));
    if (!time || commas.commas() < 3) return false;
    const std::string_view afterThird = commas.afterComma(3);
    if (afterThird.size() < kSamplesAfterThirdComma - 1 + sounding::kSampleCount) return false;

    sounding::SetChannel(header, afterThird[0]);
    sounding::SetTimeOfDay(header, time->milliseconds);
    record.assign(reinterpret_cast<const char*>(header.data()), header.size());
    record.resize(sounding::kRecordSize);
    const char* characters = afterThird.data() + kSamplesAfterThirdComma - 1;
    sounding::Samples samples;
    for (std::size_t k = 0; k < sounding::kSampleCount; ++k) {
        samples[k] = static_cast<std::int16_t>(static_cast<signed char>(characters[k]) - 48);
    }
    sounding::StoreSamples(reinterpret_cast<unsigned char*>(record.data() + sounding::kSamplesOffset), samples);
    return true;
}

}  // namespace

ConversionResult ConvertDepthData(Dialog& dialog, const std::string& depthPath, const std::string& soundingPath,
                                  const RunFiles& files, OutputFile& soundingFile) {
    std::string settingError;
    std::optional<sounding::Header> header = HeaderFromSettings(dialog, settingError);
    if (!header) return ConversionResult::Invalid(settingError);

    LineReader depthFile(depthPath);
    if (!depthFile.isOpen()) return ReportFailure(dialog, "Bin Input Data Error");
    RunFiles ownInput;
    ownInput.addInput(depthPath);
    if (!files.mayWrite(soundingPath) || ownInput.isInput(soundingPath) || !soundingFile.create(soundingPath)) {
        return ReportFailure(dialog, "Bin Output Data Error");
    }

    std::int64_t records = 0;
    std::string record;
    std::string_view line;
    depthFile.skip(kHeaderLines);
    while (!soundingFile.failed() && !dialog.stopRequested() && depthFile.next(line)) {
        if (!FormRecord(line, *header, record)) return ReportFailure(dialog, "Bin Read Error");
        soundingFile.write(record);
        dialog.setStatus(DecimalText(records));
        ++records;
    }
    if (dialog.stopRequested()) return ConversionResult::Stopped();
    if (!soundingFile.close()) return ReportFailure(dialog, "Bin Output Data Error");
    if (depthFile.lineTooLong()) return ReportFailure(dialog, "Bin Read Error");
    if (depthFile.failed()) return ReportFailure(dialog, "Bin Input Data Error");
    if (records < 2) return ReportFailure(dialog, "Bin No Data Error");
    return ConversionResult::Converted(static_cast<std::int32_t>(records / 2));
}

}  // namespace ostrel
