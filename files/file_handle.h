#pragma once

#include <cstdio>
#include <memory>

namespace ostrel {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open file that is closed when its owner lets go of it. Where the close can fail in a way the
// caller must hear of (a write buffered until then), close it with CloseFile.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Closes the file now; false when the close failed.
inline bool CloseFile(FileHandle& file) {
    return !file || std::fclose(file.release()) == 0;
}

}  // namespace ostrel
