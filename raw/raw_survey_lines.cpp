#include "raw/raw_survey_lines.h"

#include <optional>

#include "files/ascii.h"
#include "raw/raw_survey_format.h"

namespace ostrel::raw {

namespace {

// More digits than this before the point cannot be a time of day in milliseconds.
constexpr std::size_t kMaxWholeDigits = 12;

std::size_t DigitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    return end - at;
}

// Length of the number with exactly 3 decimals ("-12.345") at the start of text, 0 when there is none.
std::size_t Fixed3Length(std::string_view text) {
    std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t whole = DigitsAt(text, at);
    if (whole == 0) return 0;
    at += whole;
    if (at >= text.size() || text[at] != '.' || DigitsAt(text, at + 1) != 3) return 0;
    return at + 4;
}

struct Milliseconds {
    std::int64_t value = 0;
    std::size_t length = 0;
};

// A time t in seconds with 3 decimals at the start of text, read exactly.
std::optional<Milliseconds> ReadSeconds(std::string_view text) {
    const std::size_t length = Fixed3Length(text);
    if (length == 0 || length > kMaxWholeDigits + 5) return std::nullopt;
    const bool negative = text.front() == '-';
    std::int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < length; ++i) {
        if (text[i] != '.') value = value * 10 + (text[i] - '0');
    }
    return Milliseconds{negative ? -value : value, length};
}

// "<t> ..." after the record's name; the rest is what follows t.
std::optional<Milliseconds> TimeAfter(std::string_view line, std::string_view start, std::string_view& rest) {
    if (!line.starts_with(start)) return std::nullopt;
    line.remove_prefix(start.size());
    const auto time = ReadSeconds(line);
    if (time) rest = line.substr(time->length);
    return time;
}

// " <x> <y>": two texts copied from the position file, which may themselves hold blanks.
bool IsPositionRest(std::string_view rest) {
    return rest.size() >= 2 && rest.front() == ' ' && rest.find(' ', 1) != std::string_view::npos;
}

// " <depth> <depth>": the same text twice.
bool IsEchoRest(std::string_view rest) {
    if (rest.empty() || rest.front() != ' ') return false;
    rest.remove_prefix(1);
    if (rest.size() % 2 == 0) return false;
    const std::size_t half = rest.size() / 2;
    return rest[half] == ' ' && rest.substr(0, half) == rest.substr(half + 1);
}

bool IsDifferenceRest(std::string_view rest) {
    return rest.size() >= 2 && rest.front() == ' ' && Fixed3Length(rest.substr(1)) == rest.size() - 1;
}

std::optional<int> FixCodeOf(std::string_view rest) {
    for (const int code : {0, 1}) {
        const char text[] = {' ', static_cast<char>('0' + code)};
        if (rest.starts_with(std::string_view(text, 2)) && rest.substr(2) == kFixEnd) return code;
    }
    return std::nullopt;
}

RecordLine Line(RecordLine::Kind kind, std::int64_t milliseconds, int fixCode = 0) {
    return {kind, milliseconds, fixCode};
}

}  // namespace

RecordLine ReadRecordLine(std::string_view line) {
    std::string_view rest;
    if (const auto time = TimeAfter(line, kPosStart, rest); time && IsPositionRest(rest)) {
        return Line(RecordLine::Kind::Pos, time->value);
    }
    if (const auto time = TimeAfter(line, kEc2Start, rest); time && IsEchoRest(rest)) {
        return Line(RecordLine::Kind::Ec2, time->value);
    }
    if (const auto time = TimeAfter(line, kDftStart, rest); time && IsDifferenceRest(rest)) {
        return Line(RecordLine::Kind::Dft, time->value);
    }
    if (const auto time = TimeAfter(line, kFixStart, rest)) {
        if (const auto code = FixCodeOf(rest)) return Line(RecordLine::Kind::Fix, time->value, *code);
    }
    return {};
}

std::optional<std::int64_t> ReadTimeMilliseconds(std::string_view text) {
    const auto time = ReadSeconds(text);
    if (!time || time->length != text.size()) return std::nullopt;
    return time->value;
}

std::vector<std::string_view> HeaderLines() {
    std::vector<std::string_view> lines;
    std::string_view block = HeaderBlock();
    while (!block.empty()) {
        const std::size_t end = block.find(kLineEnd);
        lines.push_back(block.substr(0, end));
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + kLineEnd.size());
    }
    return lines;
}

}  // namespace ostrel::raw
