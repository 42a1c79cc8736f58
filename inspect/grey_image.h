#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrel::inspect {

// An 8-bit grey image, row by row from the top left, 0 black and 255 white.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    GreyImage() = default;
    GreyImage(int width, int height, std::uint8_t fill);

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Pixels outside the image are left out.
    void set(int x, int y, std::uint8_t value);
    void fillRect(int x, int y, int rectWidth, int rectHeight, std::uint8_t value);
    // A one-pixel outline just outside the given rectangle.
    void frame(int x, int y, int rectWidth, int rectHeight, std::uint8_t value);
};

// Labels in a tiny built-in font of 3 x 5 pixel glyphs, each pixel drawn as scale x scale:
// digits, ':', '.', '-' and blank; any other character is drawn blank.
int TextWidth(std::string_view text, int scale);
int TextHeight(int scale);
void DrawText(GreyImage& image, int x, int y, std::string_view text, int scale, std::uint8_t value);

}  // namespace ostrel::inspect
