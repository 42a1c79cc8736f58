#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::testing {

// A PNG file read back as 8-bit grey, to compare with the echogram that was drawn.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// path is UTF-8. Decoded with libpng where it is installed: a reader independent of the writer,
// which also checks every checksum; in the Windows build, which has no libpng, with the stb
// library's own reader.
DecodedPng DecodePng(const std::string& path);

}  // namespace ostrel::testing
