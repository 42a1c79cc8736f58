#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// A file created (or truncated) and written through a buffer. The first write error is kept,
// so a full disk is never silent; every byte written before a return is on disk after close().
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates path for writing in binary mode; false when it cannot.
    bool create(const std::string& path);
    void write(std::string_view bytes);
    // Flushes and closes; false when any write, the flush or the close failed.
    bool close();
    // A write has failed so far (some errors show only at close()).
    bool failed() const { return failed_; }

private:
    void flushBuffer();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    bool failed_ = false;
};

}  // namespace ostrel
