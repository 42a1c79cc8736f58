#pragma once

#include <chrono>
#include <cstdint>

namespace ostrel {

// The conversions set the status line once per line, millions of times in a large export; a
// terminal or a window shows it at most every so often. The clock is read only every so many
// updates, since reading it costs more than the update.
class StatusThrottle {
public:
    static constexpr std::chrono::milliseconds kInterval{50};
    static constexpr std::uint32_t kUpdatesPerClockCheck = 256;

    // True for the first update, and then when kInterval has passed since the last update shown.
    bool due();

private:
    std::chrono::steady_clock::time_point lastShown_{};
    std::uint32_t updates_ = 0;
    bool shownOnce_ = false;
};

}  // namespace ostrel
