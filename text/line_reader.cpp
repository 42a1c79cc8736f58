#include "text/line_reader.h"

#include <cstring>

#include "files/open_file.h"

namespace ostrel {

namespace {
constexpr std::size_t kChunk = 1 << 16;
}

LineReader::LineReader(const std::string& path) : file_(OpenFile(path, "rb")) {
    if (file_) buffer_.resize(kChunk);
}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

// Moves the unread rest to the front, grows the buffer when a single line fills it, and reads
// more. False when nothing more could be read.
bool LineReader::fill() {
    if (atEof_ || failed_) return false;
    const std::size_t rest = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
        begin_ = 0;
        end_ = rest;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += got;
    if (got == 0) {
        if (std::ferror(file_)) failed_ = true;
        else atEof_ = true;
        return false;
    }
    return true;
}

bool LineReader::next(std::string_view& line) {
    if (!file_) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* lf = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (lf) {
            std::size_t length = static_cast<const char*>(lf) - start;
            begin_ += length + 1;
            if (length > 0 && start[length - 1] == '\r') --length;
            line = std::string_view(start, length);
            return true;
        }
        const std::size_t unread = end_ - begin_;
        if (!fill()) {
            if (failed_ || unread == 0) return false;
            line = std::string_view(buffer_.data() + begin_, unread);
            begin_ = end_;
            return true;
        }
        searched = begin_ + unread;
    }
}

bool LineReader::skip(int count) {
    std::string_view ignored;
    for (int i = 0; i < count; ++i) {
        if (!next(ignored)) return false;
    }
    return true;
}

}  // namespace ostrel
