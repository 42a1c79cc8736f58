#include "text/time_of_day.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/ascii.h"
#include "text/numbers.h"

namespace ostrel {

namespace {

// A value times 1000, split into its whole part (toward zero) and the sign of what is left over.
struct Thousandths {
    long long whole = 0;
    int fractionSign = 0;
};

// Beyond this many thousandths no hour and minute can bring a time back into 32 bits.
constexpr long long kLargestUseful = 10'000'000'000'000'000LL;

// The exact value of a decimal literal ("-12.5e-1") times 1000, from its digits, so that 5.1
// seconds are 5100 ms and not the 5099.999... that the nearest double gives.
std::optional<Thousandths> DecimalThousandths(std::string_view literal) {
    const bool negative = literal.front() == '-';
    if (literal.front() == '+' || literal.front() == '-') literal.remove_prefix(1);
    std::size_t mantissaEnd = 0;
    std::size_t point = std::string_view::npos;
    for (; mantissaEnd < literal.size(); ++mantissaEnd) {
        const char c = literal[mantissaEnd];
        if (c == '.') point = mantissaEnd;
        else if (c == 'e' || c == 'E') break;
    }
    const std::string_view mantissa = literal.substr(0, mantissaEnd);
    if (point == std::string_view::npos) point = mantissaEnd;
    long long exponent = 0;
    if (mantissa.size() < literal.size()) {  // 'e', optional sign, digits
        std::string_view rest = literal.substr(mantissa.size() + 1);
        const bool negativeExponent = rest.front() == '-';
        if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
        for (const char c : rest) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000LL);
        if (negativeExponent) exponent = -exponent;
    }
    // The decimal point of value * 1000 stands after `split` digits of the mantissa.
    const long long split = static_cast<long long>(point) + exponent + 3;
    Thousandths result;
    long long digit = 0;  // index among the mantissa's digits
    for (const char c : mantissa) {
        if (c == '.') continue;
        if (digit++ < split) {
            if (result.whole > kLargestUseful) return std::nullopt;
            result.whole = result.whole * 10 + (c - '0');
        } else if (c != '0') {
            result.fractionSign = 1;
        }
    }
    for (; digit < split; ++digit) {
        if (result.whole > kLargestUseful) return std::nullopt;
        result.whole *= 10;
    }
    if (negative) {
        result.whole = -result.whole;
        result.fractionSign = -result.fractionSign;
    }
    return result;
}

// The exact value of a double times 1000: a hexadecimal literal is exact in binary.
std::optional<Thousandths> BinaryThousandths(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) * 1000 > static_cast<double>(kLargestUseful)) {
        return std::nullopt;
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(seconds), &exponent);
    const long long mantissa = static_cast<long long>(std::ldexp(fraction, 53));
    const long long product = mantissa * 1000;  // < 2^63
    const int shift = exponent - 53;
    Thousandths result;
    if (shift >= 0) {
        result.whole = product << shift;
    } else if (shift > -63) {
        result.whole = product >> -shift;
        result.fractionSign = (product & ((1LL << -shift) - 1)) != 0 ? 1 : 0;
    } else {
        result.fractionSign = product != 0 ? 1 : 0;
    }
    if (seconds < 0) {
        result.whole = -result.whole;
        result.fractionSign = -result.fractionSign;
    }
    return result;
}

bool IsDecimalLiteral(std::string_view literal) {
    if (literal.front() == '+' || literal.front() == '-') literal.remove_prefix(1);
    const char first = literal.front();
    return (first >= '0' && first <= '9' && !(literal.size() > 1 && (literal[1] == 'x' || literal[1] == 'X'))) ||
           first == '.';
}

// whole + fraction, truncated toward zero, where whole is an integer and the fraction lies
// strictly between -1 and 1 with the given sign.
long long TruncateSum(long long whole, int fractionSign) {
    if (fractionSign > 0 && whole < 0) return whole + 1;
    if (fractionSign < 0 && whole > 0) return whole - 1;
    return whole;
}

// Up to maxDigits digits at text[at] as a number, moving at past them; returns how many there were.
std::size_t ReadDigits(std::string_view text, std::size_t& at, std::size_t maxDigits, std::uint64_t& value) {
    value = 0;
    std::size_t count = 0;
    while (at < text.size() && IsAsciiDigit(text[at]) && count < maxDigits) {
        value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
        ++count;
    }
    return count;
}

// Digits enough for any hour, minute or whole second a 32-bit time can hold, and few enough that
// the seconds' digits, whole and fraction together, are an exact double.
constexpr std::size_t kWholeDigits = 9;
constexpr std::size_t kSecondsDigits = 15;

// The times survey exports write, plain digits "h:m:s" or "h:m:s.fff", read quickly; nothing for
// any other text, which the general reading then takes. The seconds' value is their digits over
// a power of ten, both exact doubles, and one correctly rounded division gives the nearest double
// to the decimal number, as the general reading does.
std::optional<TimeOfDay> ReadPlainTimeOfDay(std::string_view text) {
    std::size_t at = 0;
    std::uint64_t hour = 0, minute = 0, whole = 0, fraction = 0;
    if (ReadDigits(text, at, kWholeDigits, hour) == 0 || at >= text.size() || text[at++] != ':') return {};
    if (ReadDigits(text, at, kWholeDigits, minute) == 0 || at >= text.size() || text[at++] != ':') return {};
    const std::size_t wholeDigits = ReadDigits(text, at, kWholeDigits, whole);
    if (wholeDigits == 0) return {};
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fractionDigits = ReadDigits(text, at, kSecondsDigits - wholeDigits, fraction);
    }
    // Whatever could still belong to the number (more digits, an exponent, a hexadecimal prefix)
    // is for the general reading.
    if (at < text.size() &&
        (IsAsciiDigit(text[at]) || std::string_view(".eExX").find(text[at]) != std::string_view::npos)) {
        return {};
    }
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < fractionDigits; ++i) scale *= 10;
    std::uint64_t thousandths = fraction;
    for (std::size_t i = fractionDigits; i < 3; ++i) thousandths *= 10;
    for (std::size_t i = 3; i < fractionDigits; ++i) thousandths /= 10;
    const std::uint64_t milliseconds = hour * 3'600'000 + minute * 60'000 + whole * 1000 + thousandths;
    if (milliseconds > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return {};
    const double seconds = static_cast<double>(whole * scale + fraction) / static_cast<double>(scale);
    TimeOfDay time;
    time.seconds = static_cast<double>(hour) * 3600.0 + seconds + static_cast<double>(minute) * 60.0;
    time.milliseconds = static_cast<std::int32_t>(milliseconds);
    return time;
}

}  // namespace

std::optional<TimeOfDay> ReadTimeOfDay(std::string_view text) {
    if (const auto plain = ReadPlainTimeOfDay(text)) return plain;
    const auto hour = ScanInt(text);
    if (!hour || hour->consumed >= text.size() || text[hour->consumed] != ':') return std::nullopt;
    text.remove_prefix(hour->consumed + 1);
    const auto minute = ScanInt(text);
    if (!minute || minute->consumed >= text.size() || text[minute->consumed] != ':') return std::nullopt;
    text.remove_prefix(minute->consumed + 1);
    const auto seconds = ScanDouble(text);
    if (!seconds) return std::nullopt;

    const auto thousandths =
        IsDecimalLiteral(seconds->literal) ? DecimalThousandths(seconds->literal) : BinaryThousandths(seconds->value);
    if (!thousandths) return std::nullopt;
    const long long wholeMilliseconds = static_cast<long long>(hour->value) * 3'600'000 +
                                        static_cast<long long>(minute->value) * 60'000 + thousandths->whole;
    const long long milliseconds = TruncateSum(wholeMilliseconds, thousandths->fractionSign);
    if (milliseconds < std::numeric_limits<std::int32_t>::min() ||
        milliseconds > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    TimeOfDay time;
    time.seconds = hour->value * 3600.0 + seconds->value + minute->value * 60.0;
    time.milliseconds = static_cast<std::int32_t>(milliseconds);
    return time;
}

}  // namespace ostrel
