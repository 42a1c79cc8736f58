#include "files/system_error.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "files/windows_text.h"
#endif

namespace ostrel {

#ifdef _WIN32

int LastSystemError() {
    // The C library's calls leave the code of the system call that failed in GetLastError too.
    const DWORD code = GetLastError();
    if (code != ERROR_SUCCESS) return static_cast<int>(code);
    return -errno;
}

int InvalidNameError() {
    return ERROR_INVALID_NAME;
}

int IsFolderError() {
    return -EISDIR;
}

std::string SystemErrorText(int error) {
    if (error < 0) return std::generic_category().message(-error);
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    LocalFree(text);
    // Windows ends its messages with a full stop and a line break, which a detail goes on after.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    if (message.empty()) return "system error " + std::to_string(error);
    return Utf8FromWide(message);
}

bool IsInUseByAnotherProgram(int error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == -EBUSY;
}

bool IsReadOnlyFile(int error) {
    return error == -EROFS || error == ERROR_WRITE_PROTECT;
}

#else

int LastSystemError() {
    return errno;
}

int InvalidNameError() {
    return EINVAL;
}

int IsFolderError() {
    return EISDIR;
}

std::string SystemErrorText(int error) {
    return std::generic_category().message(error);
}

bool IsInUseByAnotherProgram(int) {
    return false;
}

bool IsReadOnlyFile(int) {
    return false;
}

#endif

}  // namespace ostrel
