#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrel {

// Numbers inside input lines follow the C library's grammar in the C locale: blanks, an optional
// sign, then a decimal number with optional exponent, a hexadecimal one ("0x1.8p1"), "inf",
// "infinity" or "nan" with an optional "(chars)", letters in any case.

struct ScannedDouble {
    double value = 0;
    std::string_view literal;  // the number's text, sign included, blanks excluded
};

// As the C library's scanf "%lf": blanks, then the longest whole number, as strtod reads it; an
// unfinished exponent after it is passed over ("5e" reads 5). Fails where there is no number, after
// a bare hexadecimal prefix ("0x") and on an unfinished "infinity" ("infin").
std::optional<ScannedDouble> ScanDouble(std::string_view text);

// As strtod: the value of the longest whole number at the start, or nothing when there is none.
std::optional<double> LeadingDouble(std::string_view text);

struct ScannedInt {
    int value = 0;
    std::size_t consumed = 0;
};

// As scanf's "%d": blanks, an optional sign and at least one digit; fails when the value does
// not fit an int.
std::optional<ScannedInt> ScanInt(std::string_view text);

}  // namespace ostrel
