#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// Paths travel through the program as UTF-8 text; these turn them into the file system's own
// form and back, on every platform, and never throw. On Windows a path that is not UTF-8 names
// no file (FsPath gives the empty path); elsewhere a name is the bytes it is.
std::filesystem::path FsPath(std::string_view utf8);
std::string Utf8Path(const std::filesystem::path& path);

// The file a path names once the symbolic links of its last part are followed; the path itself
// when it is no link. A link to a missing file gives the missing file's path.
std::string FollowLinks(const std::string& path);

// What tells two names of one file (a link, another spelling) from two files: the device or volume,
// and the file's number on it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;

    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file path names, links followed; nothing when there is no such file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

enum class FileKind { Missing, Regular, Folder, Special };  // Special: a device, a pipe, a socket

FileKind KindOfFile(const std::string& path);

// A path with the links of its last part followed (FollowLinks), and the kind and identity of the
// file there, from one look at a path that is no link.
struct FollowedPath {
    std::string path;
    FileKind kind = FileKind::Missing;
    std::optional<FileIdentity> identity;  // nothing when there is no file
};
FollowedPath Follow(const std::string& path);

// The kind of the file path names, links followed, and the size of a regular one (else 0), from
// one look at it.
struct KindAndSize {
    FileKind kind = FileKind::Missing;
    std::int64_t size = 0;
};
KindAndSize KindAndSizeOf(const std::string& path);

// Creates path as a new file for writing in binary mode; nullptr when it already exists or
// cannot be created, so an existing file is never opened by mistake.
std::FILE* CreateNewFile(const std::string& path);

// Gives file the access rights of the existing file model, as a rewritten file keeps them, and its
// owner and group where the user may set them: both as root, the group when the user is a member.
// Its access control list and every extended attribute the user may set come along, and the mode
// never grants more than the model's list did (the list's mask is no group right of its own). On
// Windows the file takes the model's attributes (hidden, system, archive, ...) and its access
// control list.
void CopyOwnerAndAccessRights(const std::string& model, std::FILE* file);

// The user may write the existing file at path, by the rules of access(W_OK) (so root may write a
// write-protected file); on Windows, it lacks the read-only attribute (else errno is EROFS).
bool MayWriteFile(const std::string& path);

// Renames from to to in one step, replacing what to named: a reader sees the old file or the new
// one, never a mixture.
bool ReplaceFile(const std::string& from, const std::string& to);

// Keeps the file at path under the name kept while its replacement is put in place. Where the file
// system has hard links, kept becomes a second name of the file, which stays at path, so that the
// replacing rename is still one step; else, and always on Windows, the file is renamed to kept.
// On Windows a file that another program holds open without sharing its removal cannot be
// renamed: false with errno EBUSY, and nothing is touched.
bool KeepAside(const std::string& path, const std::string& kept);

bool RemoveFile(const std::string& path);

// path names its file from the root ("/data/day14/line7", "C:\\data\\line7", "\\\\server\\share\\line7"),
// not from the current folder.
bool IsAbsolutePath(const std::string& path);

// Makes the folder path and the folders above it that are missing; 0, or the system's error
// number (errno) when one cannot be made. An existing folder is fine.
int MakeFolders(const std::string& path);

// Why a name cannot be an output's: on Windows a reserved device name ("CON", "com1.bin") or a
// colon in the file name part, which names a stream of another file; nothing elsewhere.
enum class OutputNameProblem { None, DeviceName, Colon };
OutputNameProblem OutputNameProblemOf(std::string_view path);

}  // namespace ostrel
