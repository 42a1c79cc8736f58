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

}  // namespace

std::string DirectoryPart(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::string_view::npos) return {};
    std::size_t end = last;
    // Keep the separator of a root folder ("/", "C:\", "C:").
    if (end == 0 || path[end] == ':' || path[end - 1] == ':') ++end;
    return std::string(path.substr(0, end));
}

std::string NamePart(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back())) joined += kSeparator;
    joined += name;
#ifdef _WIN32
    // Windows takes "/" for "\" too; the path shown is written in its own form only.
    std::replace(joined.begin(), joined.end(), '/', kSeparator);
#endif
    return joined;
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
