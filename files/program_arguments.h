#pragma once

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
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

// What main or wmain returns: run's exit code for the arguments after the program name, as UTF-8.
// Anything unforeseen, such as memory running out, ends the program with a message on stderr and
// exit code 1, not an abort.
template <typename Char, typename Run>
int GuardedMain(std::string_view program, int argc, Char** argv, Run run) {
    try {
        return run(Utf8Arguments(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
    } catch (...) {
        std::cerr << program << ": unexpected error\n";
    }
    return 1;
}

}  // namespace ostrel
