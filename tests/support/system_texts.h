#pragma once

// The reason the system gives for a file that is not there, as the programs must show it: the C
// library's text on POSIX systems, and on Windows the system's own message in its language, which
// is not the C library's English.
#include <string>

#ifdef _WIN32
// Only what FormatMessageW needs, so that windows.h's macros (min, max, ERROR) meet no test code.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef NOGDI
#define NOGDI
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "files/windows_text.h"
#endif

namespace ostrel::testing {

#ifdef _WIN32
inline std::string MissingFileReason() {
    wchar_t text[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  ERROR_FILE_NOT_FOUND, 0, text, 512, nullptr);
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L'.'))
        --length;
    return Utf8FromWide(std::wstring_view(text, length));
}
#else
inline std::string MissingFileReason() {
    return "No such file or directory";
}
#endif

}  // namespace ostrel::testing
