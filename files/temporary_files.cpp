#include "files/temporary_files.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "files/file_system.h"
#else
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// A run has at most four outputs open at once (a pair, the export list, an echogram); the rest is
// room for front ends that run more than one.
constexpr int kSlots = 32;
constexpr std::size_t kLongestPath = 4096;

// A slot is Free, being written or cleared by its owner (Busy), or holds a path (Held). A handler
// reads only Held slots, whose path no one changes.
enum SlotState : int { kFree, kBusy, kHeld };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kLongestPath];
};

Slot slots[kSlots];
std::atomic<bool> removedAtExit{false};

extern "C" void RemovePendingTemporaryFilesAtExit() {
    RemovePendingTemporaryFiles();
}

void RemoveOne(const char* path) {
#ifdef _WIN32
    // Not in a signal handler on Windows: a console handler and a window's message run as threads.
    DeleteFileW(FsPath(path).c_str());
#else
    ::unlink(path);
#endif
}

}  // namespace

bool AddPendingTemporaryFile(const std::string& path) {
    if (path.size() >= kLongestPath) return false;
    if (!removedAtExit.exchange(true)) std::atexit(RemovePendingTemporaryFilesAtExit);
    for (Slot& slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kBusy)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kHeld);
        return true;
    }
    return false;
}

void DropPendingTemporaryFile(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.state.load() != kHeld || path != slot.path) continue;
        int expected = kHeld;
        if (slot.state.compare_exchange_strong(expected, kBusy)) {
            slot.state.store(kFree);
            return;
        }
    }
}

void RemovePendingTemporaryFiles() {
    for (Slot& slot : slots) {
        if (slot.state.load() == kHeld) RemoveOne(slot.path);
    }
}

}  // namespace ostrel
