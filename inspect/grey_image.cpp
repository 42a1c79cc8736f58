/*
 * Draws rectangles, outlines and small text into a grey image held in one row-by-row array. All
 * drawing ends in the single-pixel setter, which drops whatever lies outside, so shapes and labels
 * may overlap the edges without checks of their own.
 */
#include "inspect/grey_image.h"

#include <array>

namespace ostrel::inspect {

namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kGlyphGap = 1;

// Five rows of three pixels, the leftmost pixel in the highest bit.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// An unknown character gets an all-zero glyph: nothing is drawn, but it still takes up its place
// in the text.
Glyph GlyphOf(char c) {
    switch (c) {
        case '0': return {0b111, 0b101, 0b101, 0b101, 0b111};
        case '1': return {0b010, 0b110, 0b010, 0b010, 0b111};
        case '2': return {0b111, 0b001, 0b111, 0b100, 0b111};
        case '3': return {0b111, 0b001, 0b111, 0b001, 0b111};
        case '4': return {0b101, 0b101, 0b111, 0b001, 0b001};
        case '5': return {0b111, 0b100, 0b111, 0b001, 0b111};
        case '6': return {0b111, 0b100, 0b111, 0b101, 0b111};
        case '7': return {0b111, 0b001, 0b001, 0b010, 0b010};
        case '8': return {0b111, 0b101, 0b111, 0b101, 0b111};
        case '9': return {0b111, 0b101, 0b111, 0b001, 0b111};
        case ':': return {0b000, 0b010, 0b000, 0b010, 0b000};
        case '.': return {0b000, 0b000, 0b000, 0b000, 0b010};
        case '-': return {0b000, 0b000, 0b111, 0b000, 0b000};
        default: return {};
    }
}

}  // namespace

// The width is widened before multiplying, so the pixel count of a large image does not overflow
// an int.
GreyImage::GreyImage(int width, int height, std::uint8_t fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

void GreyImage::set(int x, int y, std::uint8_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * width + x] = value;
}

void GreyImage::fillRect(int x, int y, int rectWidth, int rectHeight, std::uint8_t value) {
    for (int row = y; row < y + rectHeight; ++row) {
        for (int column = x; column < x + rectWidth; ++column) set(column, row, value);
    }
}

// The top and bottom lines are two pixels longer to cover the corners. For x = 9 and a width of 4
// they run from 8 to 13.
void GreyImage::frame(int x, int y, int rectWidth, int rectHeight, std::uint8_t value) {
    fillRect(x - 1, y - 1, rectWidth + 2, 1, value);
    fillRect(x - 1, y + rectHeight, rectWidth + 2, 1, value);
    fillRect(x - 1, y, 1, rectHeight, value);
    fillRect(x + rectWidth, y, 1, rectHeight, value);
}

// The gap after the last glyph is not counted: 8 characters at scale 2 take 8 * 4 * 2 - 2 = 62
// pixels. Without the early return an empty text would get a negative width.
int TextWidth(std::string_view text, int scale) {
    if (text.empty()) return 0;
    return static_cast<int>(text.size()) * (kGlyphWidth + kGlyphGap) * scale - kGlyphGap * scale;
}

int TextHeight(int scale) {
    return kGlyphHeight * scale;
}

void DrawText(GreyImage& image, int x, int y, std::string_view text, int scale, std::uint8_t value) {
    for (const char c : text) {
        const Glyph glyph = GlyphOf(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // Column 0 tests bit 2, the leftmost pixel, so 0b110 fills columns 0 and 1.
                if (glyph[row] & (1 << (kGlyphWidth - 1 - column))) {
                    image.fillRect(x + column * scale, y + row * scale, scale, scale, value);
                }
            }
        }
        x += (kGlyphWidth + kGlyphGap) * scale;
    }
}

}  // namespace ostrel::inspect
