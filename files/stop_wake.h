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

#ifndef _WIN32
// How a wait for a pipe or a device ended.
enum class WaitEnd { Ready, Stopped, Failed };

// Waits until the descriptor can be read (or, with forWriting, written), the waits are woken or
// stop (when given) asks to stop. Failed keeps the system's reason in errno.
WaitEnd WaitForDescriptor(int descriptor, bool forWriting, const StopRequest* stop);

// Reads what the descriptor of a pipe or a device has, up to bytes, once it has something:
// the count (0 at the end); -1 when stopped or failed (errno tells, EINTR for a stop).
long ReadWhenReady(int descriptor, void* into, std::size_t bytes, const StopRequest* stop);
#endif

// Opens the file at path for reading ("rb") or writing ("wb") without waiting for a pipe's other
// end, then waits for it as above, so that a pipe nobody opens blocks no stop. A regular file
// opens as with OpenFile, and so does every file on Windows, which has no such wait. nullptr when it cannot be opened or the wait was stopped (errno EINTR).
std::FILE* OpenWaiting(const std::string& path, const char* mode, const StopRequest* stop);

// A file opened for reading by OpenForReading, and what its opening found out.
struct ReadingFile {
    FileHandle file;  // nullptr when it could not be opened, as with OpenWaiting
    // A pipe or a device: it may keep a read waiting, so it is read with ReadWhenReady.
    bool waits = false;
    // The size of a regular file when it was opened; -1 for any other kind.
    std::int64_t size = -1;
};

// Opens path for reading as OpenWaiting does. The library keeps no buffer of its own: the
// callers read in large pieces into theirs, and the buffer would cost each file a look at its
// size and a copy of every byte.
ReadingFile OpenForReading(const std::string& path, const StopRequest* stop);

}  // namespace ostrel
