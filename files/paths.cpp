/*
 * Splits, joins and tests path text without asking the file system. The name begins after the last
 * separator, and the folder, name and extension functions cut there, while joining puts a
 * separator back only where one is missing. The two checks for Windows names search their own
 * separator sets, so they answer alike on every platform.
 */
#include "files/paths.h"

#include <algorithm>

#include "files/ascii.h"

namespace ostrel {

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
constexpr char kSeparator = '\\';
#else
constexpr std::string_view kSeparators = "/";
constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

// The folder part without a copy.
std::string_view DirectoryView(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::string_view::npos) return {};
    // "/a" gives "/" and "C:\a" gives "C:\", but "run/a" gives "run". The test for 0 comes first
    // because path[end - 1] would otherwise read before the text.
    std::size_t end = last;
    // Keep the separator of a root folder ("/", "C:\", "C:").
    if (end == 0 || path[end] == ':' || path[end - 1] == ':') ++end;
    return path.substr(0, end);
}

}  // namespace

std::string DirectoryPart(std::string_view path) {
    return std::string(DirectoryView(path));
}

std::string NamePart(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

// A path that ends in a separator gives its size, which substr still accepts, so the name of
// "run/" is empty.
std::size_t NameStart(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string ExtensionOf(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    // Only the name is searched, so "run.d/x" has no extension; "a.tar.gz" gives ".gz".
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string JoinPath(std::string_view folder, std::string_view name, std::size_t roomAfter) {
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size() + roomAfter);
    joined += folder;
    // On Windows a colon counts as a separator, so "C:" and "a.raw" give "C:a.raw", still relative
    // to the drive's current folder.
    if (!joined.empty() && !IsSeparator(joined.back())) joined += kSeparator;
    joined += name;
#ifdef _WIN32
    // Windows takes "/" for "\" too; the path shown is written in its own form only.
    std::replace(joined.begin(), joined.end(), '/', kSeparator);
#endif
    return joined;
}

std::string PathBeside(std::string_view path, std::string_view name, std::size_t roomAfter) {
    return JoinPath(DirectoryView(path), name, roomAfter);
}

bool IsWindowsDeviceName(std::string_view path) {
    // Without a separator npos + 1 wraps to 0 and the whole path is the name.
    std::string_view stem = path.substr(path.find_last_of("/\\:") + 1);
    stem = stem.substr(0, stem.find('.'));
    // Windows drops the spaces that end a name's first part: "con .raw" is the console too.
    while (stem.ends_with(' ')) stem.remove_suffix(1);
    for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EqualsIgnoringCase(stem, device)) return true;
    // Keeps substr(3) below within the text and leaves at least one byte for the number.
    if (stem.size() < 4) return false;
    const std::string_view port = stem.substr(0, 3);
    const std::string_view number = stem.substr(3);
    if (!EqualsIgnoringCase(port, "COM") && !EqualsIgnoringCase(port, "LPT")) return false;
    // The ports are numbered 1 to 9; Windows takes the superscripts ¹, ² and ³ (in UTF-8) as 1, 2 and 3.
    if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
    // Each superscript is two bytes; "COM10" also has two left and is refused here.
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool HasColonInWindowsFileName(std::string_view path) {
    const std::size_t folderEnd = path.find_last_of("/\\");
    std::string_view name = path.substr(folderEnd == std::string_view::npos ? 0 : folderEnd + 1);
    // A drive counts only where no slash precedes: "C:a.raw" passes, "run/c:a.raw" holds a colon.
    const bool drive = folderEnd == std::string_view::npos && name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (drive) name.remove_prefix(2);
    return name.find(':') != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::string WithAsciiLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    return text;
}

}  // namespace ostrel
