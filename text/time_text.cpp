/*
 * Turns a signed millisecond count into clock text: the sign is split off first, then division and
 * remainder cut the unsigned magnitude into fields, each padded with zeros to a minimum width.
 */
#include "text/time_text.h"

namespace ostrel {

namespace {

void AppendDigits(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

std::string TimeOfDayText(std::int64_t milliseconds, bool withMilliseconds) {
    std::string text;
    // Written as a positive count so the smallest 64-bit value cannot overflow on negation.
    std::uint64_t magnitude = static_cast<std::uint64_t>(milliseconds);
    if (milliseconds < 0) {
        text += '-';
        magnitude = 0 - magnitude;
    }
    const auto part = [magnitude](std::uint64_t unit, std::uint64_t modulo) {
        return static_cast<std::int64_t>(magnitude / unit % modulo);
    };
    // Hours take no modulo, so they can pass 23: 90,061,007 gives 25, then 1501 % 60 = 1, 90,061 %
    // 60 = 1 and 7, written 25:01:01.007.
    AppendDigits(text, static_cast<std::int64_t>(magnitude / 3'600'000), 2);
    text += ':';
    AppendDigits(text, part(60'000, 60), 2);
    text += ':';
    AppendDigits(text, part(1000, 60), 2);
    if (withMilliseconds) {
        text += '.';
        AppendDigits(text, part(1, 1000), 3);
    }
    return text;
}

}  // namespace ostrel
