#include "files/output_file.h"

#include <cstdio>
#include <random>

#include "files/file_system.h"
#include "files/open_file.h"
#include "files/paths.h"

namespace ostrel {

namespace {

// Bytes are collected up to this many before they are written. The buffer starts small, so a
// catalog of small pairs allocates little, and takes its full size at once when a file needs it.
constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kFirstBufferSize = 1 << 16;
constexpr std::string_view kTemporaryEnd = ".ostrelconv-partial";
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
std::string_view NameStart(std::string_view name) {
    if (name.size() <= kNameKept) return name;
    std::size_t end = kNameKept;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

}  // namespace

std::string TemporaryNameFor(std::string_view name, unsigned random) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", random);
    return "." + std::string(NameStart(name)) + "." + digits + std::string(kTemporaryEnd);
}

bool IsTemporaryName(std::string_view name) {
    return name.starts_with('.') && name.ends_with(kTemporaryEnd);
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(const std::string& path) {
    discard();
    failed_ = false;
    if (path.find('\0') != std::string::npos) return false;
    finalPath_ = FollowLinks(path);
    switch (KindOfFile(finalPath_)) {
        case FileKind::Folder: return false;
        case FileKind::Special:
            // A device or a pipe has no folder entry to replace: it takes the bytes as they come.
            file_.reset(OpenFile(finalPath_, "wb"));
            writtenDirectly_ = true;
            break;
        case FileKind::Missing:
        case FileKind::Regular: {
            const std::string folder = DirectoryPart(finalPath_);
            const std::string name = NamePart(finalPath_);
            for (int attempt = 0; attempt < kCreateAttempts && !file_; ++attempt) {
                writtenPath_ = JoinPath(folder, TemporaryNameFor(name, NextRandom()));
                file_.reset(CreateNewFile(writtenPath_));
            }
            if (file_) CopyAccessRights(finalPath_, file_.get());
            writtenDirectly_ = false;
            break;
        }
    }
    if (!file_) {
        writtenPath_.clear();
        return false;
    }
    if (writtenDirectly_) writtenPath_ = finalPath_;
    buffer_.reserve(kFirstBufferSize);
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (!file_) return;
    if (buffer_.size() + bytes.size() > kBufferSize) flushBuffer();
    if (bytes.size() >= kBufferSize) {
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) failed_ = true;
        return;
    }
    if (buffer_.size() + bytes.size() > buffer_.capacity()) buffer_.reserve(kBufferSize);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::flushBuffer() {
    if (!buffer_.empty() && !failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size()) {
        failed_ = true;
    }
    buffer_.clear();
}

bool OutputFile::close() {
    if (!file_) return !failed_;
    flushBuffer();
    if (std::fflush(file_.get()) != 0) failed_ = true;
    if (!CloseFile(file_)) failed_ = true;
    // A closed file waits for the end of its pair; its buffer is not needed meanwhile.
    std::vector<char>().swap(buffer_);
    return !failed_;
}

bool OutputFile::commit() {
    if (!pending()) return false;
    close();
    const bool placed = writtenDirectly_ || ReplaceFile(writtenPath_, finalPath_);
    if (!placed) RemoveFile(writtenPath_);
    writtenPath_.clear();
    return placed && !failed_;
}

void OutputFile::discard() {
    if (!pending()) return;
    close();
    if (!writtenDirectly_) RemoveFile(writtenPath_);
    writtenPath_.clear();
}

}  // namespace ostrel
