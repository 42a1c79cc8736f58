#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// v in fixed-point notation with exactly 3 decimals, rounded to nearest, never an exponent:
// 37805.250, 0.150, -2.000.
class Fixed3Text {
public:
    explicit Fixed3Text(double v);
    std::string_view view() const { return {text_, length_}; }
    operator std::string_view() const { return view(); }

private:
    // The longest fixed text of a double (about 310 digits before the point) fits.
    char text_[400];
    std::size_t length_;
};

// Decimal text of an integer, without leading zeros, for the status line and file names.
class DecimalText {
public:
    explicit DecimalText(std::int64_t value);
    std::string_view view() const { return {digits_, length_}; }
    operator std::string_view() const { return view(); }

private:
    char digits_[24];
    std::size_t length_;
};

}  // namespace ostrel
