// The least any converter pays for an export, as one process: reads both inputs and writes two new
// files of the outputs' sizes, 1 MiB at a time, through the page cache. bench/run.sh times it
// beside the export.
//
//   ostrel-io-floor POSITION DEPTH RAW_OUT RAW_BYTES SOUNDING_OUT SOUNDING_BYTES

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool ReadWhole(const char* path, char* block) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    while (std::fread(block, 1, kBlock, file) == kBlock) {
    }
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

bool WriteNew(const char* path, unsigned long long bytes, const char* block) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = true;
    while (written && bytes > 0) {
        const std::size_t size = bytes < kBlock ? static_cast<std::size_t>(bytes) : kBlock;
        written = std::fwrite(block, 1, size, file) == size;
        bytes -= size;
    }
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: ostrel-io-floor POSITION DEPTH RAW_OUT RAW_BYTES SOUNDING_OUT SOUNDING_BYTES\n");
        return 2;
    }
    const auto block = std::make_unique<char[]>(kBlock);
    const bool done = ReadWhole(argv[1], block.get()) && ReadWhole(argv[2], block.get()) &&
                      WriteNew(argv[3], std::strtoull(argv[4], nullptr, 10), block.get()) &&
                      WriteNew(argv[5], std::strtoull(argv[6], nullptr, 10), block.get());
    if (!done) std::perror("ostrel-io-floor");
    return done ? 0 : 1;
}
