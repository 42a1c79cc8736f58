#include "files/file_system.h"

#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h makes ReplaceFile a macro for a function of its own, which would rename ours here.
#undef ReplaceFile

#include "files/windows_text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// Links of links are followed this far; a longer chain is taken as a loop.
constexpr int kMaxLinksFollowed = 40;

}  // namespace

fs::path FsPath(std::string_view utf8) {
#ifdef _WIN32
    // Windows names files in UTF-16. Text that is not UTF-8 names no file: the empty path, which
    // every file operation refuses, instead of the exception the library's conversion throws.
    return fs::path(WideFromUtf8(utf8).value_or(std::wstring()));
#else
    // Elsewhere a name is the bytes it is, UTF-8 or not.
    return fs::path(std::string(utf8));
#endif
}

std::string Utf8Path(const fs::path& path) {
#ifdef _WIN32
    return Utf8FromWide(path.native());
#else
    return path.native();
#endif
}

std::string FollowLinks(const std::string& path) {
#ifndef _WIN32
    // Most outputs are no link: one look at the folder entry tells.
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
#endif
    std::error_code error;
    fs::path target = FsPath(path);
    int followed = 0;
    for (; followed < kMaxLinksFollowed && fs::is_symlink(target, error); ++followed) {
        const fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    // A path that is no link stays as given, also one that names no file (on Windows, text that
    // is not UTF-8).
    return followed == 0 ? path : Utf8Path(target);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
#ifdef _WIN32
    const HANDLE file = CreateFileW(FsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
#endif
}

FileKind KindOfFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(FsPath(path), error);
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::none: return FileKind::Missing;
        case fs::file_type::regular: return FileKind::Regular;
        case fs::file_type::directory: return FileKind::Folder;
        default: return error ? FileKind::Missing : FileKind::Special;
    }
}

std::FILE* CreateNewFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) return nullptr;
#ifdef _WIN32
    // Shared for deletion, so that the end of a session can remove the unfinished file while it is
    // still open (Windows removes it when it is closed).
    const HANDLE handle = CreateFileW(FsPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) _close(descriptor);
#else
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) ::close(descriptor);
#endif
    return file;
}

void CopyOwnerAndAccessRights(const std::string& model, std::FILE* file) {
#ifdef _WIN32
    (void)model;
    (void)file;  // a new file inherits the folder's access rights, as the old one did
#else
    struct stat status {};
    if (::stat(model.c_str(), &status) != 0) return;
    const int descriptor = ::fileno(file);
    // Only root may give a file away; a member of the old group may still give it that group.
    // Where neither is allowed the file stays the user's own, as a new file would be.
    if (::fchown(descriptor, status.st_uid, status.st_gid) != 0)
        (void)::fchown(descriptor, static_cast<uid_t>(-1), status.st_gid);
    // After the owner, as a change of owner clears the set-user-ID and set-group-ID bits.
    ::fchmod(descriptor, status.st_mode & 07777);
#endif
}

bool MayWriteFile(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(FsPath(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

bool ReplaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExW(FsPath(from).c_str(), FsPath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool RemoveFile(const std::string& path) {
    std::error_code error;
    return fs::remove(FsPath(path), error);
}

bool IsAbsolutePath(const std::string& path) {
    return FsPath(path).has_root_directory();
}

int MakeFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(FsPath(path), error);
    if (!error) return 0;
    // As an errno value where the system's error has one (on Windows its own codes are mapped).
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}

}  // namespace ostrel
