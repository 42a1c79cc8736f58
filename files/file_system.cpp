#include "files/file_system.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "files/paths.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <aclapi.h>
// windows.h makes ReplaceFile a macro for a function of its own, which would rename ours here.
#undef ReplaceFile

#include "files/windows_text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// Links of links are followed this far; a longer chain is taken as a loop.
constexpr int kMaxLinksFollowed = 40;

#ifdef _WIN32
// The reason of the Windows call that failed last, as the C library's error number that the
// callers report (Windows's own calls leave errno as it was). A file open in another program is
// EBUSY, a read-only one EROFS.
void SetErrnoFromLastError() {
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: errno = EBUSY; break;
        case ERROR_ACCESS_DENIED: errno = EACCES; break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
        case ERROR_WRITE_PROTECT: errno = EROFS; break;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: errno = EINVAL; break;
        case ERROR_FILENAME_EXCED_RANGE: errno = ENAMETOOLONG; break;
        default: errno = 0; break;
    }
}

// The file attributes a user sets and a replaced file keeps; read-only is left out, as such a file
// is never replaced.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;

void CopyAttributes(const std::string& model, HANDLE file) {
    const DWORD attributes = GetFileAttributesW(FsPath(model).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    FILE_BASIC_INFO information{};  // times of 0 stay as they are
    information.FileAttributes = (attributes & kKeptAttributes) != 0 ? attributes & kKeptAttributes
                                                                       : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(file, FileBasicInfo, &information, sizeof information);
}

// The model's access control list, protected from the folder's inherited entries as the model's
// was or not.
void CopySecurity(const std::string& model, HANDLE file) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(FsPath(model).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (list && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        const SECURITY_INFORMATION protection =
            (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
        SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr, nullptr, list, nullptr);
    }
    LocalFree(descriptor);
}
#else
constexpr const char* kAccessList = "system.posix_acl_access";

// The value of the extended attribute name of the file at path; nothing when it has none.
std::optional<std::string> AttributeOf(const std::string& path, const char* name) {
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (read >= 0) return value.substr(0, static_cast<std::size_t>(read));
        if (errno != ERANGE) return std::nullopt;  // ERANGE: it grew meanwhile
    }
}

// The rights of the owning group in an access control list as the system stores it: a 4-byte
// version, then 8-byte entries of a 2-byte tag, 2-byte rights and a 4-byte id; the owning group's
// tag is 4. Unknown rights are none.
mode_t OwningGroupRights(const std::string& list) {
    constexpr std::uint16_t kOwningGroup = 4;
    for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
        std::uint16_t tag = 0, rights = 0;
        std::memcpy(&tag, list.data() + at, 2);
        std::memcpy(&rights, list.data() + at + 2, 2);
        if (tag == kOwningGroup) return rights & 7;
    }
    return 0;
}

// Every extended attribute of model that the user may set, its access control list included.
void CopyExtendedAttributes(const std::string& model, int descriptor) {
    const ssize_t size = ::listxattr(model.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed = ::listxattr(model.c_str(), names.data(), names.size());
    if (listed <= 0) return;
    names.resize(static_cast<std::size_t>(listed));
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const std::optional<std::string> value = AttributeOf(model, name);
        // One that only the system or root may set is left out.
        if (value) (void)::fsetxattr(descriptor, name, value->data(), value->size(), 0);
    }
}

// The kind of the file a look at it found.
FileKind KindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Folder : FileKind::Special;
}
#endif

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

bool IsSymbolicLink(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    return fs::is_symlink(FsPath(path), error);
#else
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
#endif
}

std::string FollowLinks(const std::string& path) {
#ifndef _WIN32
    // Most outputs are no link: one look at the folder entry tells.
    if (!IsSymbolicLink(path)) return path;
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
    return KindAndSizeOf(path).kind;
}

FollowedPath Follow(const std::string& path) {
    FollowedPath followed;
#ifdef _WIN32
    followed.path = FollowLinks(path);
    followed.kind = KindOfFile(followed.path);
    if (followed.kind != FileKind::Missing) followed.identity = IdentityOf(followed.path);
#else
    // One look at the folder entry tells most paths, which are no link.
    followed.path = path;
    struct stat status {};
    if (path.find('\0') != std::string::npos || ::lstat(path.c_str(), &status) != 0) return followed;
    if (S_ISLNK(status.st_mode)) {
        followed.path = FollowLinks(path);
        if (::stat(followed.path.c_str(), &status) != 0) return followed;
    }
    followed.kind = KindOf(status);
    followed.identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
#endif
    return followed;
}

KindAndSize KindAndSizeOf(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    const fs::path file = FsPath(path);
    switch (fs::status(file, error).type()) {
        case fs::file_type::not_found:
        case fs::file_type::none: return {};
        case fs::file_type::regular: {
            const std::uintmax_t size = fs::file_size(file, error);
            return {FileKind::Regular, error ? 0 : static_cast<std::int64_t>(size)};
        }
        case fs::file_type::directory: return {FileKind::Folder, 0};
        default: return {error ? FileKind::Missing : FileKind::Special, 0};
    }
#else
    // The system's own call: this is asked of every file a run reads or writes.
    struct stat status {};
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &status) != 0) return {};
    const FileKind kind = KindOf(status);
    return {kind, kind == FileKind::Regular ? static_cast<std::int64_t>(status.st_size) : 0};
#endif
}

std::FILE* CreateNewFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) return nullptr;
#ifdef _WIN32
    // Shared for deletion, so that the end of a session can remove the unfinished file while it is
    // still open (Windows removes it when it is closed).
    // Its access control list may be set, to keep that of the file it replaces.
    const HANDLE handle = CreateFileW(FsPath(path).c_str(), GENERIC_WRITE | WRITE_DAC,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) _close(descriptor);
    return file;
#else
    // "x": only a new file (O_EXCL), "e": not handed to programs the process starts (O_CLOEXEC).
    return std::fopen(path.c_str(), "wbxe");
#endif
}

void CopyOwnerAndAccessRights(const std::string& model, std::FILE* file) {
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return;
    CopyAttributes(model, handle);
    CopySecurity(model, handle);
#else
    struct stat status {};
    if (::stat(model.c_str(), &status) != 0) return;
    const int descriptor = ::fileno(file);
    // Only root may give a file away; a member of the old group may still give it that group.
    // Where neither is allowed the file stays the user's own, as a new file would be.
    if (::fchown(descriptor, status.st_uid, status.st_gid) != 0)
        (void)!::fchown(descriptor, static_cast<uid_t>(-1), status.st_gid);
    // With an access control list the mode's group bits are the list's mask, the most any entry
    // but the owner's grants: as plain group bits they would give the owning group more than the
    // list does. Until the list is copied the group has what the list gives it.
    mode_t mode = status.st_mode & 07777;
    const std::optional<std::string> list = AttributeOf(model, kAccessList);
    if (list) mode = (mode & ~mode_t{070}) | (mode & (OwningGroupRights(*list) << 3));
    // A list the new file took from its folder's default goes, as the model had none.
    if (!list) (void)::fremovexattr(descriptor, kAccessList);
    // After the owner, as a change of owner clears the set-user-ID and set-group-ID bits.
    ::fchmod(descriptor, mode);
    CopyExtendedAttributes(model, descriptor);
#endif
}

bool MayWriteFile(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(FsPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    // The attribute refuses the file, not a call of the system: no code of Windows's stands for it.
    SetLastError(ERROR_SUCCESS);
    errno = EROFS;
    return false;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

bool ReplaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    if (MoveFileExW(FsPath(from).c_str(), FsPath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    SetErrnoFromLastError();
    return false;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool KeepAside(const std::string& path, const std::string& kept) {
#ifdef _WIN32
    // Renamed, not linked: a file open in another program then fails here, before anything is
    // replaced, with the reason; a replacing rename over it would say only "access denied".
    if (MoveFileExW(FsPath(path).c_str(), FsPath(kept).c_str(), 0) != 0) return true;
    SetErrnoFromLastError();
    return false;
#else
    if (::link(path.c_str(), kept.c_str()) == 0) return true;
    return std::rename(path.c_str(), kept.c_str()) == 0;
#endif
}

bool RemoveFile(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    return fs::remove(FsPath(path), error);
#else
    return path.find('\0') == std::string::npos && ::unlink(path.c_str()) == 0;
#endif
}

bool IsAbsolutePath(const std::string& path) {
#ifdef _WIN32
    return FsPath(path).has_root_directory();
#else
    return path.starts_with('/');
#endif
}

int MakeFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(FsPath(path), error);
    if (!error) return 0;
    // As an errno value where the system's error has one (on Windows its own codes are mapped).
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}

OutputNameProblem OutputNameProblemOf(std::string_view path) {
#ifdef _WIN32
    if (HasColonInWindowsFileName(path)) return OutputNameProblem::Colon;
    if (IsWindowsDeviceName(path)) return OutputNameProblem::DeviceName;
#else
    (void)path;
#endif
    return OutputNameProblem::None;
}

}  // namespace ostrel
