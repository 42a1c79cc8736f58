#pragma once

namespace ostrel {

// Whether the user asked to stop the work under way: a reader that waits for a pipe or a device
// asks it while it waits. The conversions' progress answers it (conversion/conversion_progress.h).
class StopRequest {
public:
    virtual ~StopRequest() = default;
    virtual bool stopRequested() const = 0;
};

}  // namespace ostrel
