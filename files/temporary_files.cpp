#include "files/temporary_files.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "files/file_system.h"
#include "files/paths.h"

#ifdef _WIN32
#include <windows.h>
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
// reads only Held slots, whose fields no one changes.
enum SlotState : int { kFree, kBusy, kHeld };

// A file is removed through a handle of its folder, with the file's name in it, which stays valid
// wherever the folder is moved or renamed. Windows, which refuses to move a folder while a file in
// it is being written, removes it by its path.
#ifndef _WIN32
constexpr int kNoFolder = -1;
#endif

struct Slot {
    std::atomic<int> state{kFree};
#ifndef _WIN32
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

#ifndef _WIN32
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
// console handler and a window's message run as threads.
void RemoveOne(const Slot& slot) {
#ifdef _WIN32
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

// Takes the slot off the list, with its folder.
void Release(Slot& slot) {
    int expected = kHeld;
    if (!slot.state.compare_exchange_strong(expected, kBusy)) return;
#ifndef _WIN32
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
#ifndef _WIN32
        slot.folder = OpenFolderOf(path);
#endif
        slot.state.store(kHeld);
        return true;
    }
    return false;
}

void DropPendingTemporaryFile(const std::string& path) {
    if (Slot* slot = HeldSlotOf(path)) Release(*slot);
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
