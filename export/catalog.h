#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// A catalog file: one input file name per line. It is read whole at the start of a catalog run,
// so it is read only once (it may be a pipe) and every file it lists is known before the first
// output is written. Memory stays small for any file: a catalog may hold kMaxBytes.
//
// Names are UTF-8. A UTF-8 byte-order mark at the start is no part of the first name, and a
// catalog that starts with a UTF-16 byte-order mark (either byte order) is read as UTF-16.
class Catalog {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // False when the file cannot be opened or read, or is larger than kMaxBytes.
    bool read(const std::string& path);
    // The next name, in file order; false after the last.
    bool next(std::string_view& name);
    // The number of names.
    std::size_t size() const { return size_; }
    // Starts again at the first name.
    void rewind() { at_ = 0; }

private:
    std::string names_;  // every name followed by a line feed, which no name holds
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

}  // namespace ostrel
