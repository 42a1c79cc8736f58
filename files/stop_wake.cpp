#include "files/stop_wake.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string_view>

#include "files/open_file.h"
#include "files/system_error.h"

#ifdef _WIN32
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> woken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifndef _WIN32
// How long a wait goes before it asks its stop request again: only a stop that woke no one waits
// for it.
constexpr int kStopStepMilliseconds = 100;

// A pipe that holds a byte while the waits are woken: a wait watches it beside its file, so a wake
// that comes just before the wait starts still ends it. Made by the first wait, not before main():
// a descriptor taken then would stand in for a closed standard stream. A wake that comes before
// the pipe exists is seen by the flag, which a wait looks at once the pipe exists.
std::atomic<int> wakeReadEnd{-1};
std::atomic<int> wakeWriteEnd{-1};
std::once_flag wakePipeMade;

// The end a wait watches; -1 when no pipe could be made.
int WakeReadEnd() {
    std::call_once(wakePipeMade, [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        wakeWriteEnd.store(ends[1]);
        wakeReadEnd.store(ends[0]);
    });
    return wakeReadEnd.load();
}

// A pipe, a socket or a device: opening or reading it may wait. What cannot be looked at is
// opened as a file, which fails with the reason.
bool MayWait(const struct stat& status) {
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Opens a pipe or a device without waiting: a pipe opened for writing while nobody reads it is
// tried again in steps, each ended early by a wake. The descriptor, or -1 with errno set.
int OpenWithoutWaiting(const std::string& path, bool forWriting, const StopRequest* stop) {
    const int flags = (forWriting ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        const int descriptor = ::open(path.c_str(), flags);
        if (descriptor >= 0 || errno != ENXIO) return descriptor;
        if (StopWakeCame() || (stop && stop->stopRequested())) {
            errno = EINTR;
            return -1;
        }
        pollfd wake{WakeReadEnd(), POLLIN, 0};
        ::poll(&wake, 1, kStopStepMilliseconds);
    }
}

std::FILE* OpenPipeOrDevice(const std::string& path, const char* mode, const StopRequest* stop) {
    const bool forWriting = std::string_view(mode).starts_with('w');
    const int descriptor = OpenWithoutWaiting(path, forWriting, stop);
    if (descriptor < 0) return nullptr;
    // Opened: from here reads wait with the stop (ReadSome) and writes as the file takes them.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(descriptor, mode);
    if (!file) ::close(descriptor);
    return file;
}
#endif

}  // namespace

void WakeStoppedWaits() {
    woken.store(true);
#ifndef _WIN32
    const int writeEnd = wakeWriteEnd.load();
    if (writeEnd >= 0) {
        const char byte = 1;
        (void)!::write(writeEnd, &byte, 1);  // a full pipe is woken already
    }
#endif
}

void ClearStopWake() {
    woken.store(false);
#ifndef _WIN32
    const int readEnd = wakeReadEnd.load();
    char bytes[64];
    while (readEnd >= 0 && ::read(readEnd, bytes, sizeof bytes) > 0) {
    }
#endif
}

bool StopWakeCame() {
    return woken.load();
}

#ifndef _WIN32
namespace {

// Waits until the descriptor can be read, the waits are woken or stop (when given) asks to stop;
// false when stopped (errno EINTR) or when the wait failed (errno tells why).
bool WaitUntilReadable(int descriptor, const StopRequest* stop) {
    const int wakeEnd = WakeReadEnd();
    for (;;) {
        if (StopWakeCame() || (stop && stop->stopRequested())) {
            errno = EINTR;
            return false;
        }
        pollfd waits[2] = {{descriptor, POLLIN, 0}, {wakeEnd, POLLIN, 0}};
        const bool wakeable = wakeEnd >= 0;
        const int ready = ::poll(waits, wakeable ? 2 : 1, stop || !wakeable ? kStopStepMilliseconds : -1);
        if (ready < 0 && errno != EINTR) return false;
        // An end or an error of the file is for the read to tell.
        if (ready > 0 && waits[0].revents != 0) return true;
    }
}

// Reads what the descriptor of a pipe or a device has, up to bytes, once it has something:
// the count (0 at the end); -1 when stopped or failed (errno tells, EINTR for a stop).
long ReadWhenReady(int descriptor, void* into, std::size_t bytes, const StopRequest* stop) {
    for (;;) {
        if (!WaitUntilReadable(descriptor, stop)) return -1;
        const ssize_t got = ::read(descriptor, into, bytes);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR && errno != EAGAIN) return -1;
    }
}

}  // namespace
#endif

std::FILE* OpenWaiting(const std::string& path, const char* mode, const StopRequest* stop) {
#ifdef _WIN32
    (void)stop;
    return OpenFile(path, mode);
#else
    struct stat status {};
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &status) != 0 || !MayWait(status)) {
        return OpenFile(path, mode);
    }
    return OpenPipeOrDevice(path, mode, stop);
#endif
}

ReadingFile OpenForReading(const std::string& path, const StopRequest* stop) {
    ReadingFile opened;
#ifdef _WIN32
    (void)stop;
    opened.file.reset(OpenFile(path, "rb"));
    struct _stat64 status {};
    if (opened.file && _fstat64(_fileno(opened.file.get()), &status) == 0 && (status.st_mode & _S_IFREG) != 0) {
        opened.size = status.st_size;
    }
#else
    // The look that tells a pipe from a file also gives the size: the file is not looked at again.
    struct stat status {};
    const bool known = path.find('\0') == std::string::npos && ::stat(path.c_str(), &status) == 0;
    opened.waits = known && MayWait(status);
    if (known && S_ISREG(status.st_mode)) opened.size = status.st_size;
    opened.file.reset(opened.waits ? OpenPipeOrDevice(path, "rb", stop) : OpenFile(path, "rb"));
#endif
    if (opened.file) std::setvbuf(opened.file.get(), nullptr, _IONBF, 0);
    return opened;
}

ReadResult ReadSome(const ReadingFile& file, void* into, std::size_t room, const StopRequest* stop) {
#ifdef _WIN32
    (void)stop;
#else
    if (file.waits) {
        // Read directly: the library's read of a pipe waits until it has filled all the room.
        const long got = ReadWhenReady(::fileno(file.file.get()), into, room, stop);
        if (got < 0) return {0, false, errno};
        return {static_cast<std::size_t>(got), got == 0, 0};
    }
#endif
    const std::size_t got = std::fread(into, 1, room, file.file.get());
    const bool failed = got == 0 && std::ferror(file.file.get()) != 0;
    return {got, std::feof(file.file.get()) != 0, failed ? LastSystemError() : 0};
}

}  // namespace ostrel
