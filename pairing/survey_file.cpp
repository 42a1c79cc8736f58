#include "pairing/survey_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/file_handle.h"
#include "files/file_system.h"
#include "files/open_file.h"
#include "text/comma_fields.h"
#include "text/line_reader.h"
#include "text/time_of_day.h"

namespace ostrel {

namespace {

// The first data line of each kind of file: after one header line of a position file, after
// three of a depth file.
constexpr int kPositionDataLine = 2;
constexpr int kDepthDataLine = 4;
// A position line's time of day follows its fifth comma.
constexpr int kPositionTimeComma = 5;
// A depth line: record, time, gain, then the channel letter, one character and 250 samples.
constexpr std::size_t kDepthSamplesAfterThirdComma = 2 + 250;
constexpr std::int64_t kDayMilliseconds = 24 * 3600 * 1000;
// The end of a file is read back in blocks that grow from the first until a whole data line is
// found, up to the longest line a reader takes.
constexpr std::int64_t kFirstTailBytes = 1 << 12;
constexpr std::int64_t kLargestTailBytes = LineReader::kMaxLineLength + (1 << 12);

std::optional<std::int32_t> PositionLineTime(std::string_view line) {
    const CommaFields fields(line, kPositionTimeComma);
    if (fields.commas() != kPositionTimeComma) return std::nullopt;
    const std::optional<TimeOfDay> time = ReadTimeOfDay(fields.afterComma(kPositionTimeComma));
    return time ? std::optional(time->milliseconds) : std::nullopt;
}

std::optional<std::int32_t> DepthLineTime(std::string_view line) {
    const CommaFields fields(line, 3);
    if (fields.commas() != 3 || fields.afterComma(3).size() < kDepthSamplesAfterThirdComma) return std::nullopt;
    const std::optional<TimeOfDay> time = ReadTimeOfDay(fields.afterComma(1));
    return time ? std::optional(time->milliseconds) : std::nullopt;
}

std::optional<std::int32_t> LineTime(std::string_view line, SurveyFileKind kind) {
    return kind == SurveyFileKind::Position ? PositionLineTime(line) : DepthLineTime(line);
}

// What a file is, when its line of that number is the first data line of a kind.
std::optional<SurveyFileKind> KindOfLine(int number, std::string_view line) {
    if (number == kPositionDataLine && PositionLineTime(line)) return SurveyFileKind::Position;
    if (number == kDepthDataLine && DepthLineTime(line)) return SurveyFileKind::Depth;
    return std::nullopt;
}

// The time of the file's first data line.
std::optional<std::int32_t> FirstTime(const std::string& path, SurveyFileKind kind) {
    LineReader reader(path);
    if (!reader.skip((kind == SurveyFileKind::Position ? kPositionDataLine : kDepthDataLine) - 1)) return std::nullopt;
    std::string_view line;
    return reader.next(line) ? LineTime(line, kind) : std::nullopt;
}

// The time of the last whole data line among text, the last bytes of a file; the first line of
// text is whole only when text starts the file.
std::optional<std::int32_t> LastTimeIn(std::string_view text, bool startsFile, SurveyFileKind kind) {
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t newline = text.rfind('\n', end - 1);
        const bool whole = newline != std::string_view::npos || startsFile;
        if (!whole) return std::nullopt;
        const std::size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::optional<std::int32_t> time = LineTime(line, kind)) return time;
        if (newline == std::string_view::npos) return std::nullopt;
        end = newline;
    }
    return std::nullopt;
}

// The time of the file's last data line, read back from its end.
std::optional<std::int32_t> LastTime(const std::string& path, SurveyFileKind kind) {
    std::error_code error;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(FsPath(path), error));
    if (error) return std::nullopt;
    const FileHandle file(OpenFile(path, "rb"));
    if (!file) return std::nullopt;
    std::vector<char> tail;
    for (std::int64_t bytes = kFirstTailBytes;; bytes *= 2) {
        const std::int64_t offset = std::max<std::int64_t>(0, size - bytes);
        tail.resize(static_cast<std::size_t>(size - offset));
        if (!SeekFile(file.get(), offset)) return std::nullopt;
        const std::size_t read = std::fread(tail.data(), 1, tail.size(), file.get());
        const std::optional<std::int32_t> time = LastTimeIn({tail.data(), read}, offset == 0, kind);
        if (time || offset == 0 || bytes >= kLargestTailBytes) return time;
    }
}

}  // namespace

SurveyFileKind KindOfSurveyFile(const std::string& path) {
    LineReader reader(path);
    std::string_view line;
    for (int number = 1; number <= kDepthDataLine && reader.next(line); ++number) {
        if (const std::optional<SurveyFileKind> kind = KindOfLine(number, line)) return *kind;
    }
    return SurveyFileKind::Neither;
}

std::optional<SurveyFileKind> KindOfSurveyText(std::string_view start, bool whole) {
    for (int number = 1; number <= kDepthDataLine && !start.empty(); ++number) {
        const std::size_t lineFeed = start.find('\n');
        if (lineFeed == std::string_view::npos && !whole) return std::nullopt;
        std::string_view line = start.substr(0, lineFeed);
        if (lineFeed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (const std::optional<SurveyFileKind> kind = KindOfLine(number, line)) return *kind;
        start.remove_prefix(lineFeed == std::string_view::npos ? start.size() : lineFeed + 1);
    }
    return SurveyFileKind::Neither;
}

std::optional<TimeSpan> TimeSpanOf(const std::string& path, SurveyFileKind kind) {
    const std::optional<std::int32_t> first = FirstTime(path, kind);
    if (!first) return std::nullopt;
    const std::int64_t last = LastTime(path, kind).value_or(*first);
    // A run that passes midnight ends on the next day.
    return TimeSpan{*first, last < *first ? last + kDayMilliseconds : last};
}

}  // namespace ostrel
