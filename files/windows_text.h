#pragma once

// Windows only: text between UTF-8, which the program uses throughout, and what Windows hands
// over, UTF-16 (file names, the command line) or the system's ANSI or OEM code page (text files
// that older tools write).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Nothing when utf8 is not UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);
// A lone surrogate, which no UTF-8 text can hold, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
// Text in the system's ANSI code page (the one "dir /b > list.log" in cmd writes) as UTF-8.
std::string Utf8FromAnsi(std::string_view ansi);
// Text in the console's OEM code page (the one "dir /b > list.log" in cmd writes) as UTF-8.
std::string Utf8FromOem(std::string_view oem);

// While it lives, the console shows what the program writes as UTF-8, which the names in its
// messages are; afterwards it has the code page it had before.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned previousCodePage_;
};

}  // namespace ostrel
