#include "sounding/depth_conversion.h"

#include "files/output_file.h"
#include "sounding/sounding_record.h"
#include "text/comma_fields.h"
#include "text/line_reader.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/time_of_day.h"

namespace ostrel {

namespace {

constexpr int kHeaderLines = 3;
// Channel letter and one skipped character stand between the third comma and the samples.
constexpr std::size_t kSamplesAfterThirdComma = 3;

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

ConversionResult ConvertDepthData(const DepthConversion& conversion, const RunFiles& files, OutputFile& soundingFile,
                                  ConversionProgress& progress) {
    const sounding::RecordSettings& settings = conversion.settings;
    sounding::Header header = sounding::MakeHeaderTemplate(settings.draft, settings.scaleWidth, settings.endOfScale);
    LineReader depthFile(conversion.depthPath);
    if (!depthFile.isOpen()) return ConversionResult::Failed(message::kBinInputDataError);
    RunFiles ownInput;
    ownInput.addInput(conversion.depthPath);
    if (!files.mayWrite(conversion.soundingPath) || ownInput.isInput(conversion.soundingPath) ||
        !soundingFile.create(conversion.soundingPath)) {
        return ConversionResult::Failed(message::kBinOutputDataError);
    }

    std::int64_t records = 0;
    std::string record;
    std::string_view line;
    depthFile.skip(kHeaderLines);
    while (!soundingFile.failed() && !progress.stopRequested() && depthFile.next(line)) {
        if (!FormRecord(line, header, record)) return ConversionResult::Failed(message::kBinReadError);
        soundingFile.write(record);
        progress.status(DecimalText(records));
        ++records;
    }
    if (progress.stopRequested()) return ConversionResult::Stopped();
    if (!soundingFile.close()) return ConversionResult::Failed(message::kBinOutputDataError);
    if (depthFile.lineTooLong()) return ConversionResult::Failed(message::kBinReadError);
    if (depthFile.failed()) return ConversionResult::Failed(message::kBinInputDataError);
    if (records < 2) return ConversionResult::Failed(message::kBinNoDataError);
    return ConversionResult::Converted(static_cast<std::int32_t>(records / 2));
}

}  // namespace ostrel
