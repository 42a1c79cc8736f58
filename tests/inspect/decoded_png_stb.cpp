/*
 * Loads the whole PNG into memory and has stb_image decode it to one grey channel; the first macro
 * makes this translation unit hold the library's code.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fstream>
#include <iterator>

#include "decoded_png.h"
#include "files/file_system.h"

namespace ostrel::testing {

DecodedPng DecodePng(const std::string& path) {
    DecodedPng decoded;
    std::ifstream file(FsPath(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Stream buffer iterators leave the stream's state alone, so this catches a file that did not
    // open.
    if (!file) return decoded;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &decoded.width, &decoded.height, &channels, 1);
    if (!pixels) return decoded;
    decoded.pixels.assign(pixels, pixels + static_cast<std::size_t>(decoded.width) * decoded.height);
    stbi_image_free(pixels);
    decoded.ok = true;
    return decoded;
}

}  // namespace ostrel::testing
