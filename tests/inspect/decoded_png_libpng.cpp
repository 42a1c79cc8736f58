/*
 * Reads a PNG with libpng's simplified API in two steps: the header gives the size, then the
 * pixels are converted to grey into a buffer allocated in between.
 */
#include <png.h>

#include "decoded_png.h"

namespace ostrel::testing {

DecodedPng DecodePng(const std::string& path) {
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
    image.format = PNG_FORMAT_GRAY;
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    decoded.ok = png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) != 0;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    return decoded;
}

}  // namespace ostrel::testing
