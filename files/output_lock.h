#pragma once

#include <span>
#include <string>

namespace ostrel {

// Lets one export at a time write a set of outputs (a pair's two files, an export list), so that
// two exports of the same names in one folder never leave files of both. The lock is a file beside
// the first output, ".<name>.ostrelconv-lock", taken without waiting and removed when it is let
// go. One left by a run that was killed never blocks: on Linux the lock is the system's lock of
// that file (flock), which ends with the process; on Windows the file is open without sharing and
// removed by the system when it is closed, also by the end of the process.
//
// Once taken, what a run of these outputs left when it was killed outright is cleared: its
// unfinished files are removed and previous files it kept aside are put back, unless all of the
// set's new files were in place already.
class OutputLock {
public:
    enum class Result {
        Taken,
        Held,       // another export holds it
        NotLocked,  // no lock file can be made there (error()), or the names cannot be outputs'
    };

    OutputLock() = default;
    ~OutputLock() { release(); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    Result take(std::span<const std::string> outputs);
    // Removes the lock file and lets go of it; nothing when none is held.
    void release();
    // Why the lock file could not be made: the system's error number.
    int error() const { return error_; }

private:
    Result lockFile(const std::string& path);

    std::string path_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
    int error_ = 0;
};

}  // namespace ostrel
