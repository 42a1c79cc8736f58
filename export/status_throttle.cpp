/*
 * Decides which status updates are shown: the first, then each 256th later call if 50 ms have
 * passed.
 */
#include "export/status_throttle.h"

namespace ostrel {

bool StatusThrottle::due() {
    if (shownOnce_ && ++updates_ % kUpdatesPerClockCheck != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (shownOnce_ && now - lastShown_ < kInterval) return false;
    shownOnce_ = true;
    lastShown_ = now;
    return true;
}

}  // namespace ostrel
