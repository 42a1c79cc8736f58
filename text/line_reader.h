#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Reads a text file line by line. A line ends at a line feed; a carriage return directly before
// the line feed is dropped, any other stays. A last line without a line feed is still a line, and
// a file that ends with a line feed has no empty line after it. Lines may be of any length.
class LineReader {
public:
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // The next line, valid until the next call; false at the end of the file or on a read error.
    bool next(std::string_view& line);
    // Skips up to count lines; false when the file ended (or failed) first.
    bool skip(int count);
    // A read error (an unreadable file, a folder) ended the lines early.
    bool failed() const { return failed_; }

private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEof_ = false;
    bool failed_ = false;
};

}  // namespace ostrel
