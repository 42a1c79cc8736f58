/*
 * Checks UTF-8 and makes text fit to show on a terminal. One decoder measures the sequence at a
 * position, and both the validity check and the terminal escaping walk the text by its result,
 * where 0 marks a malformed spot. The escaping of file names works on single bytes instead and
 * does no decoding.
 */
#include "text/utf8.h"

#include <cstdio>

namespace ostrel {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// C0 controls, DEL and the C1 controls U+0080 to U+009F, which terminals also obey.
bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (length == 1) return first < 0x20 || first == 0x7F;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; the sequence is already known to be well
    // formed, so the upper bound is enough.
    return length == 2 && first == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char byte : bytes) {
        // Holds the backslash, the x, two hex digits and the terminating null.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
        out += escaped;
    }
}

}  // namespace

// The caller must pass at < text.size(), since the first byte is read unchecked.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned long value = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads length - 1 further bytes.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes: C0 AF decodes to 0x2F,
    // below 0x80, so it is overlong. Lead bytes F5 to F7 get this far and fail the upper limit
    // instead.
    constexpr unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = value < kSmallest[length];
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return overlong || surrogate || value > 0x10FFFF ? 0 : length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string TerminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0 || IsControl(text, at, length)) {
            // A malformed spot gives up just one byte, so decoding resumes at the very next one
            // and a valid letter after a cut sequence is kept.
            AppendEscaped(shown, text.substr(at, length == 0 ? 1 : length));
        } else {
            shown += text.substr(at, length);
        }
        at += length == 0 ? 1 : length;
    }
    return shown;
}

std::string NameWithControlBytesEscaped(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char byte : name) {
        const auto value = static_cast<unsigned char>(byte);
        // Bytes from 0x80 up pass through, so C1 controls are not escaped here, unlike in
        // TerminalText.
        if (value < 0x20 || value == 0x7F) AppendEscaped(shown, std::string_view(&byte, 1));
        else shown += byte;
    }
    return shown;
}

}  // namespace ostrel
