/*
 * Turns typed text into a signed 16-bit value, or into 0 and an error that quotes the text as
 * given.
 */
#include "text/integer_setting.h"

#include <cstdint>
#include <limits>

#include "text/messages.h"

namespace ostrel {

IntegerSetting ReadIntegerSetting(std::string_view text) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);

    // Appended piece by piece: "'" + std::string(text) makes GCC 12 warn of overlapping copies
    // (-Wrestrict) in its own string header, wrongly, in optimised builds.
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    const std::string notAnInteger = quoted + std::string(message::kNotAnInteger);
    // Empty text and a lone sign both end here.
    if (digits.empty()) return {0, notAnInteger};
    long long magnitude = 0;
    bool tooLarge = false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return {0, notAnInteger};
        magnitude = magnitude * 10 + (c - '0');
        // Capping keeps the next step at 1000009 or less, so no run of digits overflows, and the
        // loop still reaches a later stray character: "999999x" is not an integer, rather than out
        // of range.
        if (magnitude > 100000) {
            magnitude = 100000;
            tooLarge = true;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    if (tooLarge || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return {0, quoted + std::string(message::kOutOfRange)};
    }
    return {static_cast<std::int16_t>(value), {}};
}

}  // namespace ostrel
