#include "text/number_text.h"

#include <charconv>

namespace ostrel {

void AppendFixed3(std::string& out, double v) {
    // The longest fixed text of a double (about 310 digits before the point) fits.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
    out.append(text, result.ptr);
}

DecimalText::DecimalText(std::int64_t value) {
    const auto result = std::to_chars(digits_, digits_ + sizeof digits_, value);
    length_ = static_cast<std::size_t>(result.ptr - digits_);
}

}  // namespace ostrel
