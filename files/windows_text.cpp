#include "files/windows_text.h"

#include "files/program_arguments.h"

#include <windows.h>

namespace ostrel {

namespace {

// MultiByteToWideChar for the whole of text; nothing when it is not text of that code page.
std::optional<std::wstring> Widen(UINT codePage, DWORD flags, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
    return Widen(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string Utf8FromAnsi(std::string_view ansi) {
    // Without MB_ERR_INVALID_CHARS every byte sequence converts; a byte the code page lacks
    // becomes its default character.
    return Utf8FromWide(Widen(CP_ACP, 0, ansi).value_or(std::wstring()));
}

std::string Utf8FromOem(std::string_view oem) {
    return Utf8FromWide(Widen(CP_OEMCP, 0, oem).value_or(std::wstring()));
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
    return arguments;
}

Utf8Console::Utf8Console() : previousCodePage_(GetConsoleOutputCP()) {
    // Without a console (output to a file or a pipe) there is nothing to set: the bytes stay UTF-8.
    if (previousCodePage_ != 0) SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
    if (previousCodePage_ != 0) SetConsoleOutputCP(previousCodePage_);
}

}  // namespace ostrel
