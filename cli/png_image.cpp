/*
 * Encodes a grey image as PNG in memory first and only then creates the output file, so a failed
 * encoding touches nothing on disk.
 */
#include "cli/png_image.h"

#include <stb_image_write.h>

#include "files/output_file.h"

namespace ostrel::cli {

std::string WritePng(const std::string& path, const inspect::GreyImage& image, const RunFiles& files) {
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // One byte per pixel, so a row's stride equals the width. The encoder returns 0 on failure.
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 1, image.pixels.data(), image.width) == 0) {
        return "cannot be encoded";
    }
    OutputFile file;
    if (!files.createOutput(file, path)) return "cannot be created";
    file.write(bytes);
    if (!file.commit()) return "cannot be written";
    return {};
}

}  // namespace ostrel::cli
