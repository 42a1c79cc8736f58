#include "text/numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "files/ascii.h"

namespace ostrel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsHexDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsNanChar(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

// How far a text reads as a floating-point literal: `prefix` is the longest start that is or could
// still become a literal, `match` the longest start that is a whole literal (0 when none).
struct LiteralExtent {
    std::size_t prefix = 0;
    std::size_t match = 0;
};

// Length of the start of text that matches word, letters in any case.
std::size_t MatchWord(std::string_view text, std::size_t at, std::string_view word) {
    std::size_t n = 0;
    while (n < word.size() && at + n < text.size() && AsciiLower(text[at + n]) == word[n]) ++n;
    return n;
}

std::size_t SkipDigits(std::string_view text, std::size_t at, bool (*isDigit)(char)) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

// An exponent (marker, optional sign, digits) at `at`; extends the extent only as far as it goes.
void ReadExponent(std::string_view text, std::size_t at, char marker, LiteralExtent& extent) {
    if (at >= text.size() || AsciiLower(text[at]) != marker) return;
    std::size_t i = at + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsEnd = SkipDigits(text, i, IsAsciiDigit);
    if (digitsEnd > i) {
        extent.prefix = extent.match = digitsEnd;
    } else {
        extent.prefix = i;
    }
}

LiteralExtent ReadSpecial(std::string_view text, std::size_t i) {
    LiteralExtent extent;
    const std::size_t inf = MatchWord(text, i, "inf");
    if (inf == 3) {
        const std::size_t inity = MatchWord(text, i + 3, "inity");
        extent.match = inity == 5 ? i + 8 : i + 3;
        extent.prefix = i + 3 + inity;
        return extent;
    }
    const std::size_t nan = MatchWord(text, i, "nan");
    if (nan == 3) {
        extent.prefix = extent.match = i + 3;
        if (i + 3 < text.size() && text[i + 3] == '(') {
            std::size_t j = i + 4;
            while (j < text.size() && IsNanChar(text[j])) ++j;
            if (j < text.size() && text[j] == ')') extent.prefix = extent.match = j + 1;
            else extent.prefix = j;
        }
        return extent;
    }
    extent.prefix = i + std::max(inf, nan);
    return extent;
}

LiteralExtent ReadLiteral(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    LiteralExtent extent;
    extent.prefix = i;
    if (i >= text.size()) return extent;
    const char first = AsciiLower(text[i]);
    if (first == 'i' || first == 'n') return ReadSpecial(text, i);

    const bool hex = text[i] == '0' && i + 1 < text.size() && AsciiLower(text[i + 1]) == 'x';
    if (hex) {
        extent.match = i + 1;  // the "0" alone
        i += 2;
    }
    bool (*const isDigit)(char) = hex ? IsHexDigit : IsAsciiDigit;
    const std::size_t integerEnd = SkipDigits(text, i, isDigit);
    std::size_t end = integerEnd;
    bool digits = integerEnd > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1, isDigit);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    extent.prefix = end;
    if (!digits) return extent;
    extent.match = end;
    ReadExponent(text, end, hex ? 'p' : 'e', extent);
    return extent;
}

// The exponent after an exponent marker, held to a range that no double needs to exceed.
long long ExponentOf(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    long long value = 0;
    for (const char c : text) {
        if (!IsAsciiDigit(c)) break;
        value = std::min(value * 10 + (c - '0'), 1000000LL);
    }
    return negative ? -value : value;
}

// An unsigned literal out of a double's range is too large (overflow) or too small (underflow):
// too large when its leading significant digit, moved by the exponent, stands left of the point.
bool IsTooLarge(std::string_view literal, bool hex) {
    const std::size_t marker = literal.find_first_of(hex ? "pP" : "eE");
    const long long exponent = marker == std::string_view::npos ? 0 : ExponentOf(literal.substr(marker + 1));
    const std::string_view mantissa = literal.substr(0, marker);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t leading = mantissa.find_first_not_of("0.");
    if (leading == std::string_view::npos) return false;
    // Digit places left of the point that the leading significant digit stands at.
    const long long places =
        leading < point ? static_cast<long long>(point - leading) : -static_cast<long long>(leading - point - 1);
    // A hexadecimal digit holds 4 bits and its exponent counts bits.
    return (hex ? 4 * places : places) + exponent > 0;
}

// The value of a whole literal, as strtod gives it in the C locale.
double ValueOf(std::string_view literal) {
    const bool negative = literal.front() == '-';
    if (literal.front() == '+' || literal.front() == '-') literal.remove_prefix(1);
    const bool hex = literal.size() > 1 && literal[0] == '0' && AsciiLower(literal[1]) == 'x';
    if (hex) literal.remove_prefix(2);
    double value = 0;
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value,
                                              hex ? std::chars_format::hex : std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        value = IsTooLarge(literal, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

// Where the longest text that could begin a number is not a whole number, the C library's "%lf"
// still reads the whole number within it ("5e" as 5, "0x." as 0), except after a bare
// hexadecimal prefix ("0x", "0xg") and within "infinity" ("infin").
bool ScanfRefuses(std::string_view text, const LiteralExtent& extent) {
    if (extent.prefix == extent.match) return false;
    const std::size_t i = text.front() == '+' || text.front() == '-' ? 1 : 0;
    if (AsciiLower(text[i]) == 'i') return true;
    const bool hex = text[i] == '0' && i + 1 < text.size() && AsciiLower(text[i + 1]) == 'x';
    return hex && !(i + 2 < text.size() && (IsHexDigit(text[i + 2]) || text[i + 2] == '.'));
}

}  // namespace

std::optional<ScannedDouble> ScanDouble(std::string_view text) {
    const std::string_view rest = text.substr(SkipBlanks(text));
    const LiteralExtent extent = ReadLiteral(rest);
    if (extent.match == 0 || ScanfRefuses(rest, extent)) return std::nullopt;
    const std::string_view literal = rest.substr(0, extent.match);
    return ScannedDouble{ValueOf(literal), literal};
}

std::optional<double> LeadingDouble(std::string_view text) {
    const std::string_view rest = text.substr(SkipBlanks(text));
    const LiteralExtent extent = ReadLiteral(rest);
    if (extent.match == 0) return std::nullopt;
    return ValueOf(rest.substr(0, extent.match));
}

std::optional<ScannedInt> ScanInt(std::string_view text) {
    std::size_t i = SkipBlanks(text);
    const std::size_t signAt = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsEnd = SkipDigits(text, i, IsAsciiDigit);
    if (digitsEnd == i) return std::nullopt;
    long long value = 0;
    for (std::size_t d = i; d < digitsEnd; ++d) {
        value = value * 10 + (text[d] - '0');
        if (value > 1LL + std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (text[signAt] == '-') value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
    return ScannedInt{static_cast<int>(value), digitsEnd};
}

}  // namespace ostrel
