#include "files/output_lock.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "files/file_system.h"
#include "files/output_file.h"
#include "files/paths.h"
#include "files/temporary_files.h"

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// A set cut off while its files were put in place: a previous file is kept aside while its new
// file is not yet in place (the final name is missing, or still names the kept file).
bool CutOffWhilePlaced(std::span<const std::string> finals, std::span<const std::optional<FileIdentity>> kept) {
    for (std::size_t i = 0; i < finals.size(); ++i) {
        if (!kept[i]) continue;
        const std::optional<FileIdentity> finalFile = IdentityOf(finals[i]);
        if (!finalFile || *finalFile == *kept[i]) return true;
    }
    return false;
}

// Whether a previous file of one of these outputs is still kept aside.
bool AnyKept(std::span<const std::string> finals) {
    return std::any_of(finals.begin(), finals.end(),
                       [](const std::string& final) { return IdentityOf(KeptPathFor(final)).has_value(); });
}

// Clears what a run of the outputs with these final paths (links followed) left when it was killed.
void ClearLeftovers(std::span<const std::string> finals) {
    for (const std::string& final : finals) RemoveFile(TemporaryPathFor(final));
    // Only a run cut off while it put its files in place keeps one aside.
    if (!AnyKept(finals)) return;
    std::vector<std::string> kept;
    std::vector<std::optional<FileIdentity>> keptFiles;
    for (const std::string& final : finals) {
        kept.push_back(KeptPathFor(final));
        keptFiles.push_back(IdentityOf(kept.back()));
    }
    const bool putBack = CutOffWhilePlaced(finals, keptFiles);
    for (std::size_t i = 0; i < finals.size(); ++i) {
        if (!keptFiles[i]) continue;
        // The rename of a second name onto the file it names does nothing: the name then goes.
        if (!putBack || ReplaceFile(kept[i], finals[i])) RemoveFile(kept[i]);
    }
}

}  // namespace

OutputLock::Result OutputLock::take(std::span<const std::string> outputs) {
    release();
    error_ = EINVAL;
    if (outputs.empty()) return Result::NotLocked;
    for (const std::string& output : outputs)
        if (output.find('\0') != std::string::npos || OutputNameProblemOf(output) != OutputNameProblem::None)
            return Result::NotLocked;
    std::vector<std::string> finals;
    finals.reserve(outputs.size());
    for (const std::string& output : outputs) finals.push_back(FollowLinks(output));
    const Result result = lockFile(LockPathFor(finals.front()));
    if (result == Result::Taken) ClearLeftovers(finals);
    return result;
}

#ifdef _WIN32

OutputLock::Result OutputLock::lockFile(const std::string& path) {
    // Shared with no one, and removed by the system when the last handle goes, however the
    // process ends.
    const HANDLE handle = CreateFileW(FsPath(path).c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) return Result::Held;
        error_ = error == ERROR_ACCESS_DENIED ? EACCES : EIO;
        return Result::NotLocked;
    }
    handle_ = handle;
    path_ = path;
    error_ = 0;
    return Result::Taken;
}

void OutputLock::release() {
    if (!handle_) return;
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    path_.clear();
}

#else

OutputLock::Result OutputLock::lockFile(const std::string& path) {
    // A lock file that another export removed between its opening and its lock is no lock: the
    // next attempt opens the file now at path.
    for (;;) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            error_ = errno;
            return Result::NotLocked;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK) return Result::Held;
            error_ = error;
            return Result::NotLocked;
        }
        struct stat locked {}, named {};
        if (::fstat(descriptor, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            descriptor_ = descriptor;
            path_ = path;
            error_ = 0;
            // A stop signal removes it with the unfinished outputs.
            AddPendingTemporaryFile(path_);
            return Result::Taken;
        }
        ::close(descriptor);
    }
}

void OutputLock::release() {
    if (descriptor_ < 0) return;
    // Removed while still locked, so that no export locks the file after it is gone; through its
    // folder's handle, as the folder may have been moved meanwhile.
    RemovePendingTemporaryFile(path_);
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}

#endif

}  // namespace ostrel
