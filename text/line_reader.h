#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/stop_request.h"
#include "files/stop_wake.h"

namespace ostrel {

// Reads a text file line by line. A line ends at a line feed; a carriage return directly before
// the line feed is dropped, any other stays. A last line without a line feed is still a line, and
// a file that ends with a line feed has no empty line after it.
//
// A line may hold up to kMaxLineLength bytes. A longer one ends the lines without being read into
// memory, so that a file without line feeds (a device, a damaged or sparse file) costs no more
// memory than a good one.
class LineReader {
public:
    static constexpr std::size_t kMaxLineLength = 1 << 20;

    // Opens the file and reads its first bytes, so that what cannot be read (a folder) is found
    // before anything is written from it. A pipe or a device is opened without waiting for its
    // other end and then read as it delivers, each wait ended at once by a stop that wakes the
    // waits (files/stop_wake.h) and within a short step by the stop request, when given; a stop
    // then ends the lines as a read error.
    explicit LineReader(const std::string& path, const StopRequest* stop = nullptr);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The file was opened and its first bytes could be read (an empty file can).
    bool isOpen() const { return file_.file != nullptr; }
    // The next line, valid until the next call; false at the end of the file, on a read error and
    // at a line that is too long.
    bool next(std::string_view& line);
    // Skips up to count lines; false when the file ended (or failed) first.
    bool skip(int count);
    // A read error ended the lines early.
    bool failed() const { return failed_; }
    // A line longer than kMaxLineLength ended the lines early.
    bool lineTooLong() const { return tooLong_; }
    // The size of the file when it was opened; -1 for a pipe or a device, which have none.
    std::int64_t size() const { return file_.size; }
    // The system's error number of a failed open or read (LastSystemError), 0 when there was none.
    int error() const { return error_; }
    // The number of the line next() gave last, counted from 1 as an editor counts them (skipped
    // lines included); the line too long is the one after it.
    std::int64_t lineNumber() const { return lineNumber_; }
    // The bytes of the lines given so far, line ends included.
    std::int64_t bytesRead() const { return bytesRead_; }

private:
    bool fill();
    // Reads what is there into the buffer's free room; 0 at the end of the file or on an error.
    std::size_t readMore();
    void grow();
    bool take(std::string_view& line, std::size_t length, std::size_t consumed);

    // A pipe or a device is read as it delivers, each wait ended by a stop.
    ReadingFile file_;
    const StopRequest* stop_ = nullptr;
    // Never cleared: only the bytes read are used.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEof_ = false;
    // The last read filled all the room it had: the file is longer than the buffer was sized for.
    bool filledRoom_ = false;
    bool failed_ = false;
    bool tooLong_ = false;
    int error_ = 0;
    std::int64_t lineNumber_ = 0;
    std::int64_t bytesRead_ = 0;
};

}  // namespace ostrel
