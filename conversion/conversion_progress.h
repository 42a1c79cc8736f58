#pragma once

#include <cstdint>
#include <string_view>

#include "files/stop_request.h"

namespace ostrel {

// Where a conversion shows how far it got, and learns that the user asked it to stop. Both are
// called once per line, millions of times in a large export, so an implementation keeps them
// cheap and shows the status at its own pace.
class ConversionProgress : public StopRequest {
public:
    // The status line's text now: the number of the record or epoch just converted.
    virtual void status(std::string_view text) = 0;
    // The conversion ends at the next line, and nothing it wrote is put in place.
    bool stopRequested() const override = 0;
    // How much of an input file has been read, for a front end that shows a share and the time
    // left: bytes of size (size 0 when unknown, a pipe). Called now and then, not for every line.
    virtual void inputRead(std::string_view file, std::int64_t bytes, std::int64_t size) {
        (void)file;
        (void)bytes;
        (void)size;
    }
};

}  // namespace ostrel
