#pragma once

#include <string>
#include <string_view>

namespace ostrel {

enum class ByteOrder { LittleEndian, BigEndian };

// UTF-16 text, given as its bytes in the given order, as UTF-8. What UTF-8 cannot hold, a lone
// surrogate or an odd last byte, becomes U+FFFD, the replacement character.
std::string Utf8FromUtf16(std::string_view bytes, ByteOrder order);

}  // namespace ostrel
