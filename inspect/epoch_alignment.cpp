/*
 * Pairs the epochs of a sounding file and a raw survey file by position, not by time, and reports
 * how well they match. Both files are read in step, so memory use does not grow with their length.
 * When one file ends first, the other is still read to its end, so that both totals are complete
 * while only the common epochs are compared. The totals and time differences are then turned into
 * two checks, which assume that the alignment ended without an error.
 */
#include "inspect/epoch_alignment.h"

#include <optional>

#include "conversion/failure_detail.h"
#include "inspect/stop.h"
#include "text/time_text.h"
#include "raw/raw_survey_lines.h"
#include "sounding/sounding_reader.h"
#include "text/line_reader.h"
#include "text/messages.h"

namespace ostrel::inspect {

namespace {

// The POS times of a raw survey file, one epoch at a time, after its header block.
class RawEpochTimes {
public:
    explicit RawEpochTimes(const std::string& path) : reader_(path) {
        if (reader_.isOpen()) reader_.skip(static_cast<int>(raw::HeaderLines().size()));
    }

    bool isOpen() const { return reader_.isOpen(); }
    bool failed() const { return reader_.failed(); }
    int error() const { return reader_.error(); }
    bool lineTooLong() const { return reader_.lineTooLong(); }

    // Skips lines of other kinds. An empty result can mean the end of the file, a read error or an
    // overlong line, so the caller has to ask failed() and lineTooLong() afterwards.
    std::optional<std::int64_t> next() {
        std::string_view line;
        while (reader_.next(line)) {
            const raw::RecordLine record = raw::ReadRecordLine(line);
            if (record.kind == raw::RecordLine::Kind::Pos) return record.milliseconds;
        }
        return std::nullopt;
    }

private:
    LineReader reader_;
};

// The time of the first record of the next whole epoch of a sounding file.
std::optional<std::int64_t> NextSoundingEpoch(sounding::RecordReader& reader) {
    const unsigned char* record = nullptr;
    if (!reader.next(record)) return std::nullopt;
    // The time is taken before the second read, which overwrites the record pointer.
    const std::int64_t time = sounding::ReadRecordFields(record).timeOfDay;
    // A single record left at the end is not a whole epoch and is not counted. The second record's
    // own time is not looked at.
    if (!reader.next(record)) return std::nullopt;
    return time;
}

}  // namespace

EpochAlignmentResult AlignEpochs(const std::string& soundingPath, const std::string& rawPath) {
    EpochAlignmentResult result;
    sounding::RecordReader sounding(soundingPath);
    RawEpochTimes raw(rawPath);
    if (!sounding.isOpen()) result.error = "sounding file: cannot be opened: " + SystemReason(sounding.error());
    else if (!raw.isOpen()) result.error = "raw survey file: cannot be opened: " + SystemReason(raw.error());
    if (!result.ok()) return result;

    EpochAlignment& alignment = result.alignment;
    std::optional<std::int64_t> soundingTime = NextSoundingEpoch(sounding);
    std::optional<std::int64_t> rawTime = raw.next();
    while ((soundingTime || rawTime) && !StopRequested()) {
        // Counting comes before advancing. With 3 sounding and 4 raw epochs the loop runs four
        // times, compares three pairs and ends with counts 3 and 4, which agree.
        if (soundingTime) ++alignment.soundingEpochs;
        if (rawTime) ++alignment.rawEpochs;
        if (soundingTime && rawTime) alignment.times.compare(*soundingTime, *rawTime);
        // A side that has ended is not read again.
        if (soundingTime) soundingTime = NextSoundingEpoch(sounding);
        if (rawTime) rawTime = raw.next();
    }
    // An overlong line is not an error of the whole comparison: the result stays ok and the epoch
    // count check reports it.
    alignment.rawCutShort = raw.lineTooLong();
    if (sounding.failed()) result.error = "sounding file: read error: " + SystemReason(sounding.error());
    else if (raw.failed()) result.error = "raw survey file: read error: " + SystemReason(raw.error());
    return result;
}

std::vector<Check> AlignmentChecks(const EpochAlignment& alignment) {
    // The counts the export compares: pos_cnt is the POS lines minus one, snd_cnt the record pairs.
    const std::string counts = "pos_cnt=" + std::to_string(alignment.rawEpochs - 1) +
                               " snd_cnt=" + std::to_string(alignment.soundingEpochs) + " (raw survey file " +
                               std::to_string(alignment.rawEpochs) + " epochs, sounding file " +
                               std::to_string(alignment.soundingEpochs) + ")";
    Check countCheck{"epoch counts", alignment.countsAgree(),
                     alignment.countsAgree()
                         ? counts
                         : counts + ": the export reports \"" + std::string(message::kCountMismatchCaption) + "\""};
    if (alignment.rawCutShort) {
        // Replaces the verdict even when the counts happen to agree, because the raw count covers
        // only the part before the long line.
        countCheck = {"epoch counts", false,
                      "the raw survey file holds a line longer than " + std::to_string(LineReader::kMaxLineLength) +
                          " bytes; its epochs after it were not read"};
    }

    const EpochTimeComparison& times = alignment.times;
    Check timeCheck{"epoch times", times.differing() == 0,
                    "the " + std::to_string(times.compared()) + " epochs in both files agree in time within 1 ms"};
    // The values of the first difference are read only here, where at least one epoch is known to
    // differ.
    if (!timeCheck.passed) {
        timeCheck.detail = std::to_string(times.differing()) + " of " + std::to_string(times.compared()) +
                           " epochs differ by more than 1 ms; first: epoch " + std::to_string(times.firstEpoch()) +
                           ", sounding " + TimeOfDayText(times.firstSounding()) + ", raw survey " +
                           TimeOfDayText(times.firstRaw());
    }
    return {countCheck, timeCheck};
}

}  // namespace ostrel::inspect
