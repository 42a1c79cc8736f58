#pragma once

#include <string>
#include <vector>

namespace ostrel {

// The arguments after the program name, as UTF-8. Windows hands wmain its arguments as the wide
// text they are (main would get them in the ANSI code page, where the letters of most languages
// are lost); elsewhere they are the bytes they are.
inline std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}
#ifdef _WIN32
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#endif

}  // namespace ostrel
