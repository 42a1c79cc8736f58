#include "files/run_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "files/file_system.h"
#include "files/paths.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// A path that making absolute and plain would leave as it is: a catalog run's many outputs
// usually are, and need no work then.
bool IsPlainAbsolutePath(std::string_view path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    if (!path.starts_with('/') || path.size() == 1) return path == "/";
    std::size_t begin = 1;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
#endif
}

// The file that writing path replaces: links followed, made absolute and plain, and on Windows,
// whose file names ignore case, in one case.
std::string OutputTarget(const std::string& path) {
    const std::string followed = FollowLinks(path);
    if (IsPlainAbsolutePath(followed)) return followed;
    std::error_code error;
    const fs::path absolute = fs::absolute(FsPath(followed), error);
    std::string target = Utf8Path(error ? FsPath(path) : absolute.lexically_normal());
#ifdef _WIN32
    target = WithAsciiLowerCase(std::move(target));
#endif
    return target;
}

}  // namespace

void RunFiles::addInput(const std::string& path) {
    if (const auto identity = IdentityOf(path)) inputs_.insert(*identity);
}

void RunFiles::addOutput(const std::string& path) {
    const auto [output, added] = targetOfOutput_.try_emplace(path);
    if (added) output->second = OutputTarget(path);
    ++outputTargets_[output->second];
}

bool RunFiles::isInput(const std::string& path) const {
    const auto identity = IdentityOf(path);
    return identity && inputs_.contains(*identity);
}

bool RunFiles::mayWrite(const std::string& path) const {
    if (isInput(path)) return false;
    const auto output = targetOfOutput_.find(path);
    const auto target = outputTargets_.find(output != targetOfOutput_.end() ? output->second : OutputTarget(path));
    return target == outputTargets_.end() || target->second == 1;
}

}  // namespace ostrel
