#include "raw/position_conversion.h"

#include <cmath>
#include <limits>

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
};

enum class LineError { None, TimeTag, Depth, Scale };

std::string_view MessageFor(LineError error) {
    switch (error) {
        case LineError::TimeTag: return message::kRawOutputTimeTagError;
        case LineError::Depth: return message::kRawOutputDepthError;
        case LineError::Scale: return message::kRawOutputScaleError;
        case LineError::None: break;
    }
    return {};
}

// A depth field must begin, after blanks, with a finite number.
std::optional<double> DepthOf(std::string_view text) {
    const auto depth = ScanDouble(text);
    if (!depth || !std::isfinite(depth->value)) return std::nullopt;
    return depth->value;
}

// The scale after the 41st comma, truncated toward zero; 0 when missing or unreadable.
std::optional<std::int16_t> ScaleOf(const CommaFields& fields) {
    if (fields.commas() < kScaleComma) return 0;
    const auto value = LeadingDouble(fields.afterComma(kScaleComma));
    if (!value) return 0;
    if (!std::isfinite(*value)) return std::nullopt;
    const double whole = std::trunc(*value);
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(whole);
}

LineError ReadEpoch(std::string_view line, bool withScale, Epoch& epoch) {
    const CommaFields fields(line, withScale ? kScaleComma : kTimeComma);
    if (fields.commas() < kTimeComma) return LineError::TimeTag;
    const auto time = ReadTimeOfDay(fields.afterComma(kTimeComma));
    if (!time) return LineError::TimeTag;
    const auto first = DepthOf(fields.afterComma(2));
    const auto second = DepthOf(fields.afterComma(3));
    if (!first || !second || !std::isfinite(*second - *first)) return LineError::Depth;
    const std::optional<std::int16_t> scale = withScale ? ScaleOf(fields) : std::optional<std::int16_t>(0);
    if (!scale) return LineError::Scale;

    epoch.lines = {time->seconds, fields.field(2), fields.field(1), fields.field(3), *second - *first};
    epoch.scale = *scale;
    return LineError::None;
}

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
    const FinishedScales finishScales(conversion.epochScales);
    LineReader positionFile(conversion.positionPath, &progress);
    if (!positionFile.isOpen()) return ConversionResult::Failed(message::kRawInputDataError);
    const bool withScales = conversion.epochScales != nullptr;
    if (!files.createOutput(rawFile, conversion.rawPath)) {
        return ConversionResult::Failed(message::kRawOutputDataError);
    }

    std::string lines(raw::HeaderBlock());
    std::int64_t index = 0;
    double lastSeconds = 0;
    std::string_view line;
    Epoch epoch;
    positionFile.skip(kHeaderLines);
    while (!rawFile.failed() && !progress.stopRequested() && positionFile.next(line)) {
        const LineError error = ReadEpoch(line, withScales, epoch);
        if (error != LineError::None) {
            rawFile.write(lines);
            return ConversionResult::Failed(MessageFor(error));
        }
        raw::AppendEpoch(lines, epoch.lines, index == 1);
        rawFile.write(lines);
        lines.clear();
        if (withScales) conversion.epochScales->put(epoch.scale);
        lastSeconds = epoch.lines.seconds;
        progress.status(DecimalText(index));
        ++index;
    }
    if (progress.stopRequested()) return ConversionResult::Stopped();
    if (positionFile.failed() || positionFile.lineTooLong()) {
        rawFile.write(lines);
        return ConversionResult::Failed(message::kRawInputDataError);
    }
    raw::AppendClosingMark(lines, lastSeconds);
    rawFile.write(lines);
    if (!rawFile.close()) return ConversionResult::Failed(message::kRawOutputDataError);
    return ConversionResult::Converted(static_cast<std::int32_t>(index - 1));
}

}  // namespace ostrel
