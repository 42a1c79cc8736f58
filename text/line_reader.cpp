#include "text/line_reader.h"

#include <algorithm>
#include <cstring>

#include "files/stop_wake.h"
#include "files/system_error.h"

namespace ostrel {

namespace {

constexpr std::size_t kChunk = 1 << 16;
// The longest line with its CR LF.
constexpr std::size_t kLargestBuffer = LineReader::kMaxLineLength + 2;

// Room for the whole file and the look at its end, when it is smaller than a piece: a catalog of
// small files then touches little memory.
std::size_t FirstBufferSize(std::int64_t fileSize) {
    if (fileSize < 0 || fileSize >= static_cast<std::int64_t>(kChunk)) return kChunk;
    return static_cast<std::size_t>(fileSize) + 1;
}

}  // namespace

LineReader::LineReader(const std::string& path, const StopRequest* stop) : stop_(stop) {
    file_ = OpenForReading(path, stop);
    if (!file_.file) {
        error_ = LastSystemError();
        return;
    }
    capacity_ = FirstBufferSize(file_.size);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    fill();
    if (failed_) {
        file_.file.reset();
    }
}

// Moves the unread rest to the front, grows the buffer when a single line fills it, and reads
// more. False when nothing more could be read.
bool LineReader::fill() {
    if (atEof_ || failed_) return false;
    const std::size_t rest = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
        begin_ = 0;
        end_ = rest;
    }
    // A file that grew since it was opened is read in full pieces again.
    if (end_ == capacity_ || (filledRoom_ && capacity_ < kChunk)) grow();
    const std::size_t room = capacity_ - end_;
    const std::size_t got = readMore();
    filledRoom_ = got == room;
    end_ += got;
    if (got == 0) {
        if (!failed_) atEof_ = true;
        return false;
    }
    return true;
}

std::size_t LineReader::readMore() {
    const ReadResult read = ReadSome(file_, buffer_.get() + end_, capacity_ - end_, stop_);
    if (read.error != 0) {
        failed_ = true;
        error_ = read.error;
    }
    // A read short of its room met the end of the file: no read is needed to find it again.
    atEof_ = read.atEnd;
    return read.bytes;
}

// Doubles the buffer for a line that fills it, up to the longest line, or for a file longer than
// its first size.
void LineReader::grow() {
    const std::size_t capacity = std::min(capacity_ * 2, kLargestBuffer);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

bool LineReader::take(std::string_view& line, std::size_t length, std::size_t consumed) {
    if (length > kMaxLineLength) {
        tooLong_ = true;
        return false;
    }
    line = std::string_view(buffer_.get() + begin_, length);
    begin_ += consumed;
    ++lineNumber_;
    bytesRead_ += static_cast<std::int64_t>(consumed);
    return true;
}

bool LineReader::next(std::string_view& line) {
    if (!file_.file || tooLong_) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const void* lf = std::memchr(buffer_.get() + searched, '\n', end_ - searched);
        if (lf) {
            const std::size_t withCr = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
            const bool cr = withCr > 0 && start[withCr - 1] == '\r';
            return take(line, cr ? withCr - 1 : withCr, withCr + 1);
        }
        const std::size_t unread = end_ - begin_;
        if (unread >= kLargestBuffer) {
            tooLong_ = true;
            return false;
        }
        if (!fill()) {
            if (failed_ || unread == 0) return false;
            return take(line, unread, unread);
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
