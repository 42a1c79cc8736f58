/*
 * Formats numbers with std::to_chars into each object's own buffer, independent of locale.
 */
#include "text/number_text.h"

#include <charconv>

namespace ostrel {

Fixed3Text::Fixed3Text(double v) {
    const auto result = std::to_chars(text_, text_ + sizeof text_, v, std::chars_format::fixed, 3);
    length_ = static_cast<std::size_t>(result.ptr - text_);
}

DecimalText::DecimalText(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 of the 24 characters.
    const auto result = std::to_chars(digits_, digits_ + sizeof digits_, value);
    length_ = static_cast<std::size_t>(result.ptr - digits_);
}

}  // namespace ostrel
