#include "files/output_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "files/file_system.h"
#include "files/paths.h"
#include "files/stop_wake.h"
#include "files/system_error.h"
#include "files/temporary_files.h"

namespace ostrel {

namespace {

// Bytes are collected up to this many before they are written. The buffer starts small, so a
// catalog of small pairs touches little memory, and doubles up to its full size as a file needs it.
constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kFirstBufferSize = 1 << 10;
constexpr std::string_view kTemporaryEnd = ".ostrelconv-partial";
constexpr std::string_view kKeptEnd = ".ostrelconv-kept";
constexpr std::string_view kLockEnd = ".ostrelconv-lock";
// Enough of the final name to tell what a leftover file was meant to become.
constexpr std::size_t kNameKept = 64;
constexpr int kCreateAttempts = 16;

// Random values for temporary names: seeded once, since a name that is taken only costs another
// attempt.
unsigned NextRandom() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<unsigned>(generator());
}

// The first bytes of a UTF-8 name, not cutting a letter in two.
std::string_view NameBeginning(std::string_view name) {
    if (name.size() <= kNameKept) return name;
    std::size_t end = kNameKept;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The path of ".<name><end>" beside the file at path, whose name is name, made at once: every
// output and lock asks for these.
std::string HiddenPathBeside(std::string_view path, std::string_view end) {
    const std::string_view name = path.substr(NameStart(path));
    std::string hidden = PathBeside(path, ".", name.size() + end.size());
    hidden += name;
    hidden += end;
    return hidden;
}

}  // namespace

std::string TemporaryNameFor(std::string_view name, unsigned random) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", random);
    // Appended piece by piece: "." + std::string(...) makes GCC 12 warn of overlapping copies
    // (-Wrestrict) in its own string header, wrongly, in optimised builds.
    std::string temporary = ".";
    temporary += NameBeginning(name);
    temporary += '.';
    temporary += digits;
    temporary += kTemporaryEnd;
    return temporary;
}

std::string TemporaryPathFor(std::string_view path) {
    return HiddenPathBeside(path, kTemporaryEnd);
}

std::string KeptPathFor(std::string_view path) {
    return HiddenPathBeside(path, kKeptEnd);
}

std::string LockPathFor(std::string_view path) {
    return HiddenPathBeside(path, kLockEnd);
}

bool IsTemporaryName(std::string_view name) {
    return name.starts_with('.') &&
           (name.ends_with(kTemporaryEnd) || name.ends_with(kKeptEnd) || name.ends_with(kLockEnd));
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::create(const std::string& path) {
    return create(path, Follow(path));
}

bool OutputFile::create(const std::string& path, const FollowedPath& target) {
    discard();
    failed_ = false;
    error_ = 0;
    // A name Windows takes for something else would write there instead.
    if (path.find('\0') != std::string::npos || OutputNameProblemOf(path) != OutputNameProblem::None) {
        error_ = InvalidNameError();
        return false;
    }
    finalPath_ = target.path;
    const FileKind kind = target.kind;
    switch (kind) {
        case FileKind::Folder: error_ = IsFolderError(); return false;
        case FileKind::Special:
            // A device or a pipe has no folder entry to replace: it takes the bytes as they come.
            // A pipe nobody reads yet is waited for until a stop wakes the wait.
            file_.reset(OpenWaiting(finalPath_, "wb", nullptr));
            writtenDirectly_ = true;
            break;
        case FileKind::Missing:
        case FileKind::Regular: {
            // A write-protected file is refused, as opening it for writing would be, before any
            // byte is written beside it.
            if (kind == FileKind::Regular && !MayWriteFile(finalPath_)) {
                error_ = LastSystemError();
                return false;
            }
            writtenPath_ = TemporaryPathFor(finalPath_);
            file_.reset(CreateNewFile(writtenPath_));
            const std::string_view name = std::string_view(finalPath_).substr(NameStart(finalPath_));
            for (int attempt = 0; attempt < kCreateAttempts && !file_; ++attempt) {
                writtenPath_ = PathBeside(finalPath_, TemporaryNameFor(name, NextRandom()));
                file_.reset(CreateNewFile(writtenPath_));
            }
            if (file_) AddPendingTemporaryFile(writtenPath_);
            // A new file keeps the rights it was created with; only one that replaces another takes
            // its rights, owner and group.
            if (file_ && kind == FileKind::Regular) CopyOwnerAndAccessRights(finalPath_, file_.get());
            writtenDirectly_ = false;
            break;
        }
    }
    if (!file_) {
        error_ = LastSystemError();
        writtenPath_.clear();
        return false;
    }
    if (writtenDirectly_) writtenPath_ = finalPath_;
    // The bytes are collected here: a buffer of the library's would only copy them once more.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (!file_) return;
    if (bytes.size() >= kBufferSize) {
        flushBuffer();
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail();
        return;
    }
    std::memcpy(append(bytes.size()), bytes.data(), bytes.size());
}

unsigned char* OutputFile::append(std::size_t bytes) {
    makeRoom(bytes);
    unsigned char* room = buffer_.get() + used_;
    used_ += bytes;
    return room;
}

// Flushes the buffer when the bytes do not fit any more, and lets it grow from its first size,
// doubling, to its full size while a file needs more.
void OutputFile::makeRoom(std::size_t bytes) {
    if (used_ + bytes <= capacity_) return;
    // A full buffer goes to the file, and so does one that even the full size could not hold
    // beside the new bytes.
    if (capacity_ == kBufferSize || used_ + bytes > kBufferSize || !file_) flushBuffer();
    if (used_ + bytes <= capacity_) return;
    const std::size_t capacity =
        std::min(kBufferSize, std::max({kFirstBufferSize, 2 * capacity_, std::bit_ceil(used_ + bytes)}));
    auto larger = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

void OutputFile::flushBuffer() {
    if (used_ > 0 && file_ && !failed_ && std::fwrite(buffer_.get(), 1, used_, file_.get()) != used_) fail();
    used_ = 0;
}

// The first failure is kept with its reason.
void OutputFile::fail() {
    if (!failed_) error_ = LastSystemError();
    failed_ = true;
}

bool OutputFile::close() {
    if (!file_) return !failed_;
    flushBuffer();
    if (std::fflush(file_.get()) != 0) fail();
    if (!CloseFile(file_)) fail();
    // A closed file waits for the end of its pair; its buffer is not needed meanwhile.
    buffer_.reset();
    capacity_ = 0;
    return !failed_;
}

bool OutputFile::commit() {
    OutputFile* const self[] = {this};
    return commitTogether(self) == 1;
}

std::size_t OutputFile::commitTogether(std::span<OutputFile* const> outputs) {
    // A file cut short by a write error (a full disk) is worth less than the one it would replace.
    std::size_t failed = outputs.size();
    for (std::size_t i = 0; i < outputs.size() && failed == outputs.size(); ++i)
        if (!outputs[i]->pending() || !outputs[i]->close()) failed = i;
    // Every previous file is kept before the first new one goes in place: on Windows a file that
    // cannot be moved aside then fails before anything is replaced.
    for (std::size_t i = 0; i < outputs.size() && failed == outputs.size(); ++i)
        if (!outputs[i]->keepPrevious()) failed = i;
    for (std::size_t i = 0; i < outputs.size() && failed == outputs.size(); ++i)
        if (!outputs[i]->place()) failed = i;
    for (OutputFile* output : outputs) {
        if (failed == outputs.size()) {
            output->dropPrevious();
        } else {
            output->putBackPrevious();
            output->discard();
        }
        output->writtenPath_.clear();
    }
    return failed;
}

bool OutputFile::keepPrevious() {
    if (writtenDirectly_ || KindOfFile(finalPath_) != FileKind::Regular) return true;
    keptPath_ = KeptPathFor(finalPath_);
    // One left by an earlier run that was cut off is no file of the user's any more.
    RemoveFile(keptPath_);
    if (KeepAside(finalPath_, keptPath_)) return true;
    error_ = LastSystemError();
    keptPath_.clear();
    return false;
}

bool OutputFile::place() {
    if (writtenDirectly_) return true;
    placed_ = PlacePendingTemporaryFile(writtenPath_, finalPath_);
    if (!placed_) error_ = LastSystemError();
    return placed_;
}

void OutputFile::putBackPrevious() {
    if (!keptPath_.empty()) {
        // A second name of the file still in place is let go by the rename (or, as the rename of
        // a file onto itself does nothing, after it); one that cannot be put back stays for the
        // next export of this name.
        if (ReplaceFile(keptPath_, finalPath_)) RemoveFile(keptPath_);
    } else if (placed_) {
        RemoveFile(finalPath_);  // there was no previous file
    }
    if (placed_) writtenPath_.clear();
    keptPath_.clear();
    placed_ = false;
}

void OutputFile::dropPrevious() {
    if (!keptPath_.empty()) RemoveFile(keptPath_);
    keptPath_.clear();
    placed_ = false;
}

void OutputFile::discard() {
    if (!pending()) return;
    close();
    if (!writtenDirectly_) RemovePendingTemporaryFile(writtenPath_);
    writtenPath_.clear();
}

}  // namespace ostrel
