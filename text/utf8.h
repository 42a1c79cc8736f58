#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 to 4 bytes), or 0 when
// the bytes there are no UTF-8 letter: a stray continuation byte, a cut or overlong sequence, a
// surrogate, a value past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

// Text from a file or a file name as it may be shown on a terminal: control characters (which
// could move the cursor, change colours or rename the window) and bytes that are not UTF-8 are
// written as \xHH; everything else is kept.
std::string TerminalText(std::string_view text);

// A file name as a status line shows it: the control bytes 0x00 to 0x1F and 0x7F (which could
// move the cursor or clear the line) are written as \xHH, every other byte as it is, so a name of
// plain text or beyond ASCII shows unchanged.
std::string NameWithControlBytesEscaped(std::string_view name);

}  // namespace ostrel
