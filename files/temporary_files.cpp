#include "files/temporary_files.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "files/file_system.h"
#include "files/paths.h"

#ifdef _WIN32
#include <windows.h>
// windows.h makes ReplaceFile a macro for a function of its own, which would rename ours here.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// A run has at most four outputs open at once (a pair, the export list, an echogram); the rest is
// room for front ends that run more than one.
constexpr int kSlots = 32;
constexpr std::size_t kLongestPath = 4096;

// A slot is Free, being written or cleared by its owner (Busy), or holds a file (Held). A handler
// reads only Held slots, whose fields no one changes but the atomic ones.
enum SlotState : int { kFree, kBusy, kHeld };

// On Linux a file is removed through a handle of its folder, with the file's name in it, which
// stays valid wherever the folder is moved or renamed. On Windows through a handle of the file
// itself: a removal opens the file again from it, for deletion.
#ifndef _WIN32
constexpr int kNoFolder = -1;
#endif

struct Slot {
    std::atomic<int> state{kFree};
#ifdef _WIN32
    // The file, open for its attributes only and shared for everything, so that readers, the
    // rename into place and the removal go on beside it; nullptr when it could not be opened or is
    // closed. Whoever closes it takes it out first.
    std::atomic<HANDLE> file{nullptr};
    // Being renamed into place: its handle may name the final file already.
    std::atomic<bool> placing{false};
#else
    int folder = kNoFolder;
#endif
    std::size_t nameStart = 0;  // where the file's name begins in path
    char path[kLongestPath];
};

Slot slots[kSlots];
std::atomic<bool> removedAtExit{false};

extern "C" void RemovePendingTemporaryFilesAtExit() {
    RemovePendingTemporaryFiles();
}

#ifdef _WIN32
HANDLE OpenToKeep(const std::string& path) {
    const HANDLE file = CreateFileW(FsPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// Marks the file for deletion through a handle of its own, which names it wherever it is; the
// name goes when the last handle of the file is closed.
bool MarkForDeletion(HANDLE file) {
    const HANDLE deleting = ReOpenFile(file, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (deleting == INVALID_HANDLE_VALUE) return false;
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool marked = SetFileInformationByHandle(deleting, FileDispositionInfo, &disposition, sizeof disposition) != 0;
    CloseHandle(deleting);
    return marked;
}

void CloseKept(Slot& slot) {
    if (const HANDLE file = slot.file.exchange(nullptr)) CloseHandle(file);
}
#else
int OpenFolderOf(const std::string& path) {
    const std::string folder = DirectoryPart(path);
#ifdef O_PATH
    constexpr int kFolderHandle = O_PATH | O_DIRECTORY | O_CLOEXEC;  // needs no right to read the folder
#else
    constexpr int kFolderHandle = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return ::open(folder.empty() ? "." : folder.c_str(), kFolderHandle);
}
#endif

// Calls only what a signal handler may call. On Windows it runs on a thread, not in a handler: a
// console handler and a window's message run as threads. There the file's handle is closed too,
// as the name of a file marked for deletion goes only with its last handle.
void RemoveOne(Slot& slot) {
#ifdef _WIN32
    if (!slot.placing.load()) {
        const HANDLE file = slot.file.exchange(nullptr);
        const bool marked = file && MarkForDeletion(file);
        if (file) CloseHandle(file);
        if (marked) return;
    }
    DeleteFileW(FsPath(slot.path).c_str());
#else
    if (slot.folder == kNoFolder) ::unlink(slot.path);
    else ::unlinkat(slot.folder, slot.path + slot.nameStart, 0);
#endif
}

Slot* HeldSlotOf(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.state.load() == kHeld && path == slot.path) return &slot;
    }
    return nullptr;
}

// Takes the slot off the list, with its handle.
void Release(Slot& slot) {
    int expected = kHeld;
    if (!slot.state.compare_exchange_strong(expected, kBusy)) return;
#ifdef _WIN32
    CloseKept(slot);
    slot.placing.store(false);
#else
    if (slot.folder != kNoFolder) ::close(slot.folder);
    slot.folder = kNoFolder;
#endif
    slot.state.store(kFree);
}

}  // namespace

bool AddPendingTemporaryFile(const std::string& path) {
    if (path.size() >= kLongestPath) return false;
    if (!removedAtExit.exchange(true)) std::atexit(RemovePendingTemporaryFilesAtExit);
    for (Slot& slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kBusy)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.nameStart = path.size() - NamePart(path).size();
#ifdef _WIN32
        slot.file.store(OpenToKeep(path));
#else
        slot.folder = OpenFolderOf(path);
#endif
        slot.state.store(kHeld);
        return true;
    }
    return false;
}

bool PlacePendingTemporaryFile(const std::string& path, const std::string& to) {
    Slot* slot = HeldSlotOf(path);
#ifdef _WIN32
    if (slot) slot->placing.store(true);
#endif
    if (!ReplaceFile(path, to)) {
        // The file stays on the list, to go through its handle: its folder may be what moved.
#ifdef _WIN32
        if (slot) slot->placing.store(false);
#endif
        return false;
    }
    if (slot) Release(*slot);
    return true;
}

void RemovePendingTemporaryFile(const std::string& path) {
    Slot* slot = HeldSlotOf(path);
    if (!slot) {
        RemoveFile(path);
        return;
    }
    RemoveOne(*slot);
    Release(*slot);
}

void RemovePendingTemporaryFiles() {
    for (Slot& slot : slots) {
        if (slot.state.load() == kHeld) RemoveOne(slot);
    }
}

}  // namespace ostrel
