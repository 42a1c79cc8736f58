#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/file_handle.h"
#include "files/stop_request.h"

namespace ostrel {

// A read of a pipe or a device that delivers nothing, and the open of a pipe that nobody has
// opened at its other end, may wait for ever. Whoever takes the user's stop (a signal handler, the
// dialog's Stop Export, a console event) wakes every such wait of the process at once here, and
// the waits end as stopped; a stop request that is only asked (StopRequest) is still seen within
// a short step.

// Wakes every wait, now and until ClearStopWake(). Calls only what a signal handler may call.
void WakeStoppedWaits();
// A new export starts: the stop of the one before no longer wakes anything.
void ClearStopWake();
// WakeStoppedWaits() came and no ClearStopWake() since.
bool StopWakeCame();

// Opens the file at path for reading ("rb") or writing ("wb") without waiting for a pipe's other
// end, then waits for it as above, so that a pipe nobody opens blocks no stop. A regular file
// opens as with OpenFile, and so does every file on Windows, which has no such wait. nullptr when
// it cannot be opened or the wait was stopped (errno EINTR).
std::FILE* OpenWaiting(const std::string& path, const char* mode, const StopRequest* stop);

// A file opened for reading by OpenForReading, and what its opening found out.
struct ReadingFile {
    FileHandle file;  // nullptr when it could not be opened, as with OpenWaiting
    // A pipe or a device: it may keep a read waiting, so ReadSome waits for it with the stop.
    bool waits = false;
    // The size of a regular file when it was opened; -1 for any other kind.
    std::int64_t size = -1;
};

// Opens path for reading as OpenWaiting does. The library keeps no buffer of its own: the
// callers read in large pieces into theirs, and the buffer would cost each file a look at its
// size and a copy of every byte.
ReadingFile OpenForReading(const std::string& path, const StopRequest* stop);

// What one read of a file opened by OpenForReading gave. A read that fails after some bytes gives
// them; the next read tells whether it fails again.
struct ReadResult {
    std::size_t bytes = 0;
    bool atEnd = false;  // the read met the end of the file
    int error = 0;       // why the read failed and gave nothing (LastSystemError), EINTR for a stop
};

// Reads up to room bytes: of a pipe or a device what it delivers once it has something, each wait
// ended by a stop (the waits woken, or stop when given); of a file what it has up to its end.
ReadResult ReadSome(const ReadingFile& file, void* into, std::size_t room, const StopRequest* stop);

}  // namespace ostrel
