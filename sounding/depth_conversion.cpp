#include "sounding/depth_conversion.h"

#include <cstring>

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
// The channel letter and one skipped character stand between the third comma and the samples.
constexpr std::size_t kCharactersBeforeSamples = 2;

// One data line as a whole sounding record, written straight into the sounding file; false, with
// nothing written, when the line lacks its time, its commas or some of its 250 samples.
bool WriteRecord(std::string_view line, sounding::Header& header, OutputFile& soundingFile) {
    const CommaFields commas(line, 3);
    if (commas.commas() < 1) return false;
    const auto time = ReadTimeOfDay(commas.afterComma(1));
    if (!time || commas.commas() < 3) return false;
    const std::string_view afterThird = commas.afterComma(3);
    if (afterThird.size() < kCharactersBeforeSamples + sounding::kSampleCount) return false;

    sounding::SetChannel(header, afterThird[0]);
    sounding::SetTimeOfDay(header, time->milliseconds);
    unsigned char* record = soundingFile.append(sounding::kRecordSize);
    std::memcpy(record, header.data(), header.size());
    sounding::StoreSampleCharacters(record + sounding::kSamplesOffset, afterThird.data() + kCharactersBeforeSamples);
    return true;
}

// The scales of the next epoch's records: its scale from the position file while there is one,
// else the settings' scales.
void TakeEpochScales(EpochScales& scales, const sounding::RecordSettings& settings, sounding::Header& header) {
    if (const auto scale = scales.take()) {
        sounding::SetScales(header.data(), *scale);
    } else {
        sounding::SetScales(header.data(), settings.scaleWidth, settings.endOfScale);
    }
}

}  // namespace

ConversionResult ConvertDepthData(const DepthConversion& conversion, const RunFiles& files, OutputFile& soundingFile,
                                  ConversionProgress& progress) {
    const sounding::RecordSettings& settings = conversion.settings;
    sounding::Header header = sounding::MakeHeaderTemplate(settings.draft, settings.scaleWidth, settings.endOfScale);
    LineReader depthFile(conversion.depthPath, &progress);
    if (!depthFile.isOpen()) return ConversionResult::Failed(message::kBinInputDataError);
    if (!files.createOutput(soundingFile, conversion.soundingPath)) {
        return ConversionResult::Failed(message::kBinOutputDataError);
    }

    std::int64_t records = 0;
    std::string_view line;
    depthFile.skip(kHeaderLines);
    while (!soundingFile.failed() && !progress.stopRequested() && depthFile.next(line)) {
        if (conversion.epochScales && records % 2 == 0) TakeEpochScales(*conversion.epochScales, settings, header);
        if (!WriteRecord(line, header, soundingFile)) return ConversionResult::Failed(message::kBinReadError);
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
