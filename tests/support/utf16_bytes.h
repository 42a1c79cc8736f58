#pragma once

#include <string>
#include <string_view>

#include "text/utf16.h"

namespace ostrel::testing {

// UTF-16 text as the bytes of a file in the given byte order, as Windows tools write it.
inline std::string Utf16Bytes(std::u16string_view text, ByteOrder order) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += order == ByteOrder::LittleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

}  // namespace ostrel::testing
