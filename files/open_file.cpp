#include "files/open_file.h"

#include <cerrno>

#include "files/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "files/file_system.h"
#endif

namespace ostrel {

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // The file system would take a NUL byte as the end of the name and open another file.
    if (path.find('\0') != std::string::npos) {
        errno = EINVAL;
#ifdef _WIN32
        SetLastError(static_cast<DWORD>(InvalidNameError()));
#endif
        return nullptr;
    }
#ifdef _WIN32
    const std::string narrowMode(mode);
    return _wfopen(FsPath(path).c_str(), std::wstring(narrowMode.begin(), narrowMode.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace ostrel

namespace ostrel {

bool SeekFile(std::FILE* file, std::int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace ostrel
