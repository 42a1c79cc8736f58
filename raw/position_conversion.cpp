/*
 * Turns a position file into a raw survey file, one epoch per data line. ReadEpoch checks a whole
 * line before any of it is appended, so a bad line ends the run with only complete epochs before
 * it. Each epoch's text is written at once, and its scale goes with the milliseconds AppendEpoch
 * returned to the optional EpochScales, which is finished on every way out. The closing mark comes
 * last, after the stop and input error checks.
 */
#include "raw/position_conversion.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "conversion/failure_detail.h"
#include "files/output_file.h"
#include "raw/raw_survey_format.h"
#include "text/comma_fields.h"
#include "text/line_reader.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/numbers.h"
#include "text/time_of_day.h"

namespace ostrel {

namespace {

constexpr int kHeaderLines = 1;
constexpr int kTimeComma = 5;    // the time of day follows the fifth comma
constexpr int kScaleComma = 41;  // the scale follows the 41st comma

// Everything one position line gives, read and checked before anything of its epoch is written.
struct Epoch {
    raw::EpochLines lines;
    std::int16_t scale = 0;
    bool scaleMissing = false;  // field 42 is missing or starts with no number: the scale is 0
};

// Why a position line cannot be converted: the status line's message and the reason in words.
struct LineError {
    // A view that owns nothing, so it must refer to text that outlives the error, as the message
    // constants do.
    std::string_view message;
    std::string reason;
};

LineError Unreadable(std::string_view message, std::string reason) {
    return {message, std::move(reason)};
}

// A depth field must begin, after blanks, with a finite number.
std::optional<double> DepthOf(std::string_view text) {
    const auto depth = ScanDouble(text);
    if (!depth || !std::isfinite(depth->value)) return std::nullopt;
    return depth->value;
}

struct Scale {
    std::int16_t value = 0;
    bool missing = false;
};

// The scale after the 41st comma, truncated toward zero; 0 and missing when the line has no such
// field or no number starts it; nothing when it lies beyond 16 bits.
std::optional<Scale> ScaleOf(const CommaFields& fields) {
    constexpr Scale kMissing{0, true};
    if (fields.commas() < kScaleComma) return kMissing;
    const auto value = LeadingDouble(fields.afterComma(kScaleComma));
    if (!value) return kMissing;
    // This must come before the range test: a NaN compares false with both limits and would reach
    // the cast.
    if (!std::isfinite(*value)) return std::nullopt;
    const double whole = std::trunc(*value);
    // Compared as doubles, because casting a value beyond 16 bits is undefined. Truncation comes
    // first, so 32767.9 passes as 32767 while 32768 is refused.
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return Scale{static_cast<std::int16_t>(whole), false};
}

// Nothing when the line is an epoch, read into epoch.
std::optional<LineError> ReadEpoch(std::string_view line, bool withScale, Epoch& epoch) {
    const CommaFields fields(line, withScale ? kScaleComma : kTimeComma);
    if (fields.commas() < kTimeComma) {
        return Unreadable(message::kRawOutputTimeTagError, Formatted(message::kPositionLineFewCommas, fields.commas()));
    }
    // The order of the checks decides which error a line with several faults reports: time, then
    // the depths, then the scale.
    const auto time = ReadTimeOfDay(fields.afterComma(kTimeComma));
    if (!time) return Unreadable(message::kRawOutputTimeTagError, std::string(message::kPositionLineNoTime));
    const auto first = DepthOf(fields.afterComma(2));
    if (!first) return Unreadable(message::kRawOutputDepthError, std::string(message::kDepthANotANumber));
    const auto second = DepthOf(fields.afterComma(3));
    if (!second) return Unreadable(message::kRawOutputDepthError, std::string(message::kDepthBNotANumber));
    // Two finite depths can still differ by more than a double holds: 1e308 less -1e308 overflows
    // to infinity.
    if (!std::isfinite(*second - *first)) {
        return Unreadable(message::kRawOutputDepthError, std::string(message::kDepthDifferenceTooLarge));
    }
    // When no scale is wanted, the default one is 0 and not missing, so such a line neither fails
    // over its scale nor counts as lacking one.
    const std::optional<Scale> scale = withScale ? ScaleOf(fields) : Scale{};
    if (!scale) return Unreadable(message::kRawOutputScaleError, std::string(message::kScaleOutOfRange));

    // Filled only after the last check; on an error epoch still holds the line before.
    epoch.lines = {time->seconds, fields.field(2), fields.field(1), fields.field(3), *second - *first};
    epoch.scale = scale->value;
    epoch.scaleMissing = scale->missing;
    return std::nullopt;
}

ConversionResult Failed(std::string_view message, std::string detail) {
    return ConversionResult::Failed(message, std::move(detail));
}

// Calls finish() when the scope ends, so no return can forget it. It does not own the scales,
// accepts null, and cannot be copied, since a copy would finish them twice.
class FinishedScales {
public:
    explicit FinishedScales(EpochScales* scales) : scales_(scales) {}
    ~FinishedScales() {
        if (scales_) scales_->finish();
    }
    FinishedScales(const FinishedScales&) = delete;
    FinishedScales& operator=(const FinishedScales&) = delete;

private:
    EpochScales* scales_;
};

}  // namespace

ConversionResult ConvertPositionData(const PositionConversion& conversion, const RunFiles& files, OutputFile& rawFile,
                                     ConversionProgress& progress) {
    using message::kPositionFileName, message::kRawSurveyFileName;
    const std::string& positionPath = conversion.positionPath;
    const std::string& rawPath = conversion.rawPath;
    // Stands ahead of the first return, so the scales are finished even when the position file
    // cannot be opened.
    const FinishedScales finishScales(conversion.epochScales);
    LineReader positionFile(positionPath, &progress);
    if (!positionFile.isOpen()) {
        return Failed(message::kRawInputDataError,
                      SystemDetail(message::kCannotOpen, kPositionFileName, positionPath, positionFile.error()));
    }
    const bool withScales = conversion.epochScales != nullptr && conversion.scalesFromFile;
    if (!files.createOutput(rawFile, rawPath)) {
        return Failed(message::kRawOutputDataError, CreateFailureDetail(kRawSurveyFileName, rawPath, files, rawFile));
    }

    // The header block waits here and goes out with the first epoch. The error returns below write
    // lines too, so the header is not lost when no epoch came before them.
    std::string lines(raw::HeaderBlock());
    std::int64_t index = 0;
    double lastSeconds = 0;
    std::string_view line;
    Epoch epoch;
    positionFile.skip(kHeaderLines);
    // A failed write merely ends the loop; output errors are reported at close() below.
    while (!rawFile.failed() && !progress.stopRequested() && positionFile.next(line)) {
        if (const std::optional<LineError> error = ReadEpoch(line, withScales, epoch)) {
            rawFile.write(lines);
            return Failed(error->message,
                          LineDetail(kPositionFileName, positionPath, positionFile.lineNumber(), error->reason));
        }
        // Index counts from 0, so the flag is true for the second epoch alone.
        const std::int64_t milliseconds = raw::AppendEpoch(lines, epoch.lines, index == 1);
        rawFile.write(lines);
        lines.clear();
        // Put for each epoch, with scale 0 when none was read, so scales and epochs stay one to
        // one.
        if (conversion.epochScales) conversion.epochScales->put({epoch.scale, milliseconds});
        if (epoch.scaleMissing && conversion.missingScales) conversion.missingScales->add(positionFile.lineNumber());
        lastSeconds = epoch.lines.seconds;
        progress.status(DecimalText(index));
        ++index;
    }
    // Tested first, so a requested stop outranks a read error and leaves the file without its
    // closing mark.
    if (progress.stopRequested()) return ConversionResult::Stopped();
    if (positionFile.lineTooLong()) {
        rawFile.write(lines);
        return Failed(message::kRawInputDataError,
                      LineDetail(kPositionFileName, positionPath, positionFile.lineNumber() + 1,
                                 Formatted(message::kLineTooLong, static_cast<long long>(LineReader::kMaxLineLength))));
    }
    if (positionFile.failed()) {
        rawFile.write(lines);
        return Failed(message::kRawInputDataError,
                      SystemDetail(message::kCannotRead, kPositionFileName, positionPath, positionFile.error()));
    }
    raw::AppendClosingMark(lines, lastSeconds);
    rawFile.write(lines);
    if (!rawFile.close()) {
        return Failed(message::kRawOutputDataError,
                      SystemDetail(message::kCannotWrite, kRawSurveyFileName, rawPath, rawFile.error()));
    }
    // The index of the last epoch, as the last status showed it: three epochs give 2, and a file
    // without epochs gives -1.
    return ConversionResult::Converted(static_cast<std::int32_t>(index - 1));
}

}  // namespace ostrel
