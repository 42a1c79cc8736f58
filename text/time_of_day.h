#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel {

struct TimeOfDay {
    // h * 3600 + s + m * 60, in that order, as the raw survey file writes it.
    double seconds = 0;
    // The exact decimal value of h * 3600000 + m * 60000 + s * 1000, truncated toward zero.
    std::int32_t milliseconds = 0;
};

// Reads "hour:minute:seconds" as "%d:%d:%lf" does from the start of text; whatever follows the
// seconds is ignored. Nothing when the three values cannot be read completely or the time in
// milliseconds does not fit signed 32 bits.
std::optional<TimeOfDay> ReadTimeOfDay(std::string_view text);

}  // namespace ostrel
