#include "cli/png_image.h"

#include <string_view>
#include <vector>

#include <png.h>

#include "files/output_file.h"

namespace ostrel::cli {

std::string WritePng(const std::string& path, const inspect::GreyImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> bytes;
    bool encoded = png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), image.width, nullptr);
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), image.width, nullptr);
    }
    const std::string message = png.message;
    png_image_free(&png);
    if (!encoded) return "cannot be encoded: " + message;
    OutputFile file;
    if (!file.create(path)) return "cannot be created";
    file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), size));
    if (!file.commit()) return "cannot be written";
    return {};
}

}  // namespace ostrel::cli
