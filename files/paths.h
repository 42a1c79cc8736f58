#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// Paths as the user typed them, handled as text: "/" separates folders (and on Windows also "\"
// and a drive's colon).

// The folder part: the text before the last separator, without that separator unless the folder
// is the root; empty when the path has no folder part.
std::string DirectoryPart(std::string_view path);
// The file name without its folder.
std::string NamePart(std::string_view path);
// Where the file name begins in path.
std::size_t NameStart(std::string_view path);
// The file name from its last full stop on, full stop included; empty when there is none.
std::string ExtensionOf(std::string_view path);
// name inside folder; just name when folder is empty (the current folder). The separator is the
// platform's: "/", or on Windows "\", where every "/" of the result becomes "\" as well, so that
// a path shown to the user is never a mixture such as C:\run\day/d2.csv.
// roomAfter reserves room for bytes appended to the result, so that they need no second allocation.
std::string JoinPath(std::string_view folder, std::string_view name, std::size_t roomAfter = 0);
// name inside the folder of path, as JoinPath(DirectoryPart(path), name) gives it.
std::string PathBeside(std::string_view path, std::string_view name, std::size_t roomAfter = 0);
// The file name part of path is a name Windows keeps for a device, with any extension and in any
// case: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 and LPT1 to LPT9, also with a superscript
// 1, 2 or 3 ("aux.raw", "Com3.bin", "lpt²").
bool IsWindowsDeviceName(std::string_view path);
// The file name part of path holds a colon, which on Windows names a stream of another file
// ("line7:x.raw" is the stream "x.raw" of "line7"). The colon of a drive ("C:line7.raw") is the
// folder part's.
bool HasColonInWindowsFileName(std::string_view path);
// ASCII letters compared, or written, in one case; other letters keep theirs.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string WithAsciiLowerCase(std::string text);

}  // namespace ostrel
