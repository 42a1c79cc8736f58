#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// A catalog file: one input file name per line. It is read whole at the start of a catalog run,
// so it is read only once (it may be a pipe) and every file it lists is known before the first
// output is written. Memory stays small for any file: a catalog may hold kMaxBytes.
//
// Names are UTF-8 (on Windows, see ListedPath). A UTF-8 byte-order mark at the start is no part of the first name, and
// a catalog that starts with a UTF-16 byte-order mark (either byte order) is read as UTF-16.
class Catalog {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // False when the file cannot be opened or read, or is larger than kMaxBytes.
    bool read(const std::string& path);
    // Why read() failed, as a detail naming the catalog ("position catalog").
    std::string failure(std::string_view catalog, const std::string& path) const;
    // The next name, in file order, as its line holds it; false after the last.
    bool next(std::string_view& name);
    // The number of names.
    std::size_t size() const { return size_; }
    // Starts again at the first name.
    void rewind() { at_ = 0; }

private:
    std::string names_;  // every name followed by a line feed, which no name holds
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    int error_ = 0;  // the system's error number of a failed open or read
    bool opened_ = false;
    bool tooLarge_ = false;
};

// The file a catalog line names, for a catalog in folder: the name inside the folder; else, when
// the name is an absolute path, the name as it is (lists made with "ls /data/day12/*_pos.csv" or
// "dir /s /b"). On Windows a line that is not UTF-8 is read in the system's ANSI code page, else in
// the console's OEM code page ("dir /b > list.log" in cmd writes that one): whichever names an
// existing file. When none does, the name inside the folder, read as UTF-8 or ANSI.
std::string ListedPath(const std::string& folder, std::string_view line);

}  // namespace ostrel
