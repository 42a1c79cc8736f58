#include "files/output_file.h"

#include <cstring>

#include "files/open_file.h"

namespace ostrel {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}

OutputFile::~OutputFile() { close(); }

bool OutputFile::create(const std::string& path) {
    close();
    failed_ = false;
    file_ = OpenFile(path, "wb");
    if (!file_) return false;
    buffer_.reserve(kBufferSize);
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (!file_) return;
    if (buffer_.size() + bytes.size() > kBufferSize) flushBuffer();
    if (bytes.size() >= kBufferSize) {
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
        return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::flushBuffer() {
    if (!buffer_.empty() && !failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        failed_ = true;
    }
    buffer_.clear();
}

bool OutputFile::close() {
    if (!file_) return !failed_;
    flushBuffer();
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace ostrel
