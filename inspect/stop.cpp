/*
 * Holds one shared stop function, loaded once per question so the null test and the call use the
 * same pointer.
 */
#include "inspect/stop.h"

#include <atomic>

namespace ostrel::inspect {

namespace {

std::atomic<bool (*)()> stopCheck{nullptr};

}  // namespace

void SetStopCheck(bool (*stopRequested)()) {
    stopCheck = stopRequested;
}

bool StopRequested() {
    bool (*const check)() = stopCheck.load();
    return check != nullptr && check();
}

}  // namespace ostrel::inspect
