#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// A dialog setting (draft, scale width, end of scale) read as a signed 16-bit integer: an
// optional sign and decimal digits, nothing else.
struct IntegerSetting {
    std::int16_t value = 0;
    std::string error;  // "'1.5' is not a valid integer value" or "'70000' is out of range (-32768 to 32767)"

    bool ok() const { return error.empty(); }
};

IntegerSetting ReadIntegerSetting(std::string_view text);

}  // namespace ostrel
