#pragma once

#include <string>
#include <string_view>

namespace ostrel::session {

// A path as it arrives from elsewhere (UTF-8), made a path again: without the line breaks and
// blanks before and after it (a line copied from a terminal or a mail) and then without the
// double quotes around it ("Copy as path" on Windows). Anything within stays, blanks and quotes
// included. Only pasted text goes through here; typed text stays as typed.
std::string PastedPath(std::string_view pasted);

}  // namespace ostrel::session
