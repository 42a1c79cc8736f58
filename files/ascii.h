#pragma once

namespace ostrel {

// Characters as the file formats and file names use them: ASCII only, whatever the locale. They
// live at the bottom layer so that names of files and the text of the formats share them.

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lower-case letter of an ASCII capital; any other byte as it is.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace ostrel
