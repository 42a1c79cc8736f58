/*
 * Converts the text lines of a depth file into fixed-size binary records, one record per line.
 * ConvertDepthData opens the input, creates the output and loops over the lines: the first record
 * of a pair may take an epoch, WriteRecord checks the line and appends the record, and the second
 * record leads to the time comparison. One header buffer serves all records, so whatever a step
 * does not overwrite carries on into the next record. The loop can end for several reasons, which
 * the checks after it tell apart in a fixed order.
 */
#include "sounding/depth_conversion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "conversion/failure_detail.h"
#include "files/file_system.h"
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
// How often the share of the depth file read is told: about every 500 KiB.
constexpr std::int64_t kRecordsPerShare = 1024;

// One data line as a whole sounding record, written straight into the sounding file, with its
// time of day; nothing written, and the reason, when the line lacks its time, its commas or some
// of its 250 samples.
std::string WriteRecord(std::string_view line, sounding::Header& header, OutputFile& soundingFile,
                        std::int32_t& milliseconds) {
    const CommaFields commas(line, 3);
    // The checks follow the line from left to right, so the reason names the first thing missing:
    // a line with one comma and an unreadable time is reported for its time, not for its commas.
    if (commas.commas() < 1) return std::string(message::kDepthLineNoComma);
    const auto time = ReadTimeOfDay(commas.afterComma(1));
    if (!time) return std::string(message::kDepthLineNoTime);
    if (commas.commas() < 3) return Formatted(message::kDepthLineFewCommas, commas.commas());
    const std::string_view afterThird = commas.afterComma(3);
    // 252 characters are needed here: the channel letter, the skipped one and 250 samples. A
    // longer line passes, and its surplus is ignored.
    if (afterThird.size() < kCharactersBeforeSamples + sounding::kSampleCount) {
        // The sizes are unsigned, so the subtraction needs its guard: 200 characters give 198
        // samples, but a single one would wrap round to a huge count instead of 0.
        const std::size_t samples =
            afterThird.size() > kCharactersBeforeSamples ? afterThird.size() - kCharactersBeforeSamples : 0;
        return Formatted(message::kDepthLineFewSamples, static_cast<long long>(samples),
                         static_cast<int>(sounding::kSampleCount));
    }

    sounding::SetChannel(header, afterThird[0]);
    sounding::SetTimeOfDay(header, time->milliseconds);
    // The 535 bytes are filled completely, 35 from the header and 500 from the samples.
    unsigned char* record = soundingFile.append(sounding::kRecordSize);
    std::memcpy(record, header.data(), header.size());
    sounding::StoreSampleCharacters(record + sounding::kSamplesOffset, afterThird.data() + kCharactersBeforeSamples);
    milliseconds = time->milliseconds;
    return {};
}

// The next epoch of the position conversion, and the scales of its records: with scales from the
// epochs, its scale while there is one, else the settings' scales.
std::optional<PositionEpoch> TakeEpoch(const DepthConversion& conversion, sounding::Header& header) {
    // Taken even when the scales are not wanted, because the caller still compares the epoch's
    // time.
    const std::optional<PositionEpoch> epoch = conversion.epochScales->take();
    if (!conversion.scalesFromEpochs) return epoch;
    const sounding::RecordSettings& settings = conversion.settings;
    if (epoch) {
        sounding::SetScales(header.data(), epoch->scale);
    } else {
        // Without this the header would keep the scale of the last epoch taken.
        sounding::SetScales(header.data(), settings.scaleWidth, settings.endOfScale);
    }
    return epoch;
}

ConversionResult Failed(std::string_view message, std::string detail) {
    return ConversionResult::Failed(message, std::move(detail));
}

}  // namespace

ConversionResult ConvertDepthData(const DepthConversion& conversion, const RunFiles& files, OutputFile& soundingFile,
                                  ConversionProgress& progress) {
    using message::kDepthFileName, message::kSoundingFileName;
    const std::string& depthPath = conversion.depthPath;
    const std::string& soundingPath = conversion.soundingPath;
    const sounding::RecordSettings& settings = conversion.settings;
    sounding::Header header = sounding::MakeHeaderTemplate(settings.draft, settings.scaleWidth, settings.endOfScale);
    LineReader depthFile(depthPath, &progress);
    if (!depthFile.isOpen()) {
        return Failed(message::kBinInputDataError,
                      SystemDetail(message::kCannotOpen, kDepthFileName, depthPath, depthFile.error()));
    }
    if (!files.createOutput(soundingFile, soundingPath)) {
        return Failed(message::kBinOutputDataError,
                      CreateFailureDetail(kSoundingFileName, soundingPath, files, soundingFile));
    }

    // 0 for a pipe, which has no size.
    const std::int64_t depthSize = std::max<std::int64_t>(depthFile.size(), 0);
    std::int64_t records = 0;
    std::string_view line;
    std::optional<PositionEpoch> positionEpoch;
    std::int32_t epochTime = 0;
    depthFile.skip(kHeaderLines);
    // next() stands last, so that no further line is read once the output has failed or a stop was
    // asked for.
    while (!soundingFile.failed() && !progress.stopRequested() && depthFile.next(line)) {
        // records counts what is already written, so an even value means that this line begins an
        // epoch: records 0 and 1 belong to epoch 0. The second record finds the scales still in
        // the header.
        if (conversion.epochScales && records % 2 == 0) positionEpoch = TakeEpoch(conversion, header);
        std::int32_t recordTime = 0;
        const std::string unreadable = WriteRecord(line, header, soundingFile, recordTime);
        if (!unreadable.empty()) {
            return Failed(message::kBinReadError,
                          LineDetail(kDepthFileName, depthPath, depthFile.lineNumber(), unreadable));
        }
        // positionEpoch lives outside the loop to last from the even record to the odd one. It is
        // empty once the position conversion gives no more epochs, and then nothing is compared.
        if (records % 2 == 0) {
            epochTime = recordTime;
        } else if (positionEpoch && conversion.epochTimes) {
            conversion.epochTimes->compare(epochTime, positionEpoch->milliseconds);
        }
        progress.status(DecimalText(records));
        if (records % kRecordsPerShare == 0) progress.inputRead(kDepthFileName, depthFile.bytesRead(), depthSize);
        ++records;
    }
    // A stop goes before the errors below: a run stopped after one record would otherwise be
    // reported as having too few pings.
    if (progress.stopRequested()) return ConversionResult::Stopped();
    if (!soundingFile.close()) {
        return Failed(message::kBinOutputDataError,
                      SystemDetail(message::kCannotWrite, kSoundingFileName, soundingPath, soundingFile.error()));
    }
    if (depthFile.lineTooLong()) {
        // next() did not hand out the line that was too long, so it is the one after the last line
        // counted.
        return Failed(message::kBinReadError,
                      LineDetail(kDepthFileName, depthPath, depthFile.lineNumber() + 1,
                                 Formatted(message::kLineTooLong, static_cast<long long>(LineReader::kMaxLineLength))));
    }
    if (depthFile.failed()) {
        return Failed(message::kBinInputDataError,
                      SystemDetail(message::kCannotRead, kDepthFileName, depthPath, depthFile.error()));
    }
    if (records < 2) {
        return Failed(message::kBinNoDataError,
                      FileDetail(kDepthFileName, depthPath,
                                 Formatted(message::kTooFewPings, static_cast<long long>(records), kHeaderLines)));
    }
    // An unpaired last record is written but not counted: 7 records give 3 epochs.
    return ConversionResult::Converted(static_cast<std::int32_t>(records / 2));
}

}  // namespace ostrel
