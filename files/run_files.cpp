#include "files/run_files.h"

#include <filesystem>
#include <system_error>

#include "files/file_system.h"

namespace ostrel {

namespace fs = std::filesystem;

std::string OutputTarget(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(FsPath(FollowLinks(path)), error);
    std::string target = Utf8Path(error ? FsPath(path) : absolute.lexically_normal());
#ifdef _WIN32
    for (char& c : target) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
#endif
    return target;
}

void RunFiles::addInput(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(FsPath(path), error);
    if (!error) inputsBySize_.emplace(size, path);
}

void RunFiles::addOutput(const std::string& path) { ++outputTargets_[OutputTarget(path)]; }

bool RunFiles::isInput(const std::string& path) const {
    std::error_code error;
    const fs::path candidate = FsPath(path);
    const std::uintmax_t size = fs::file_size(candidate, error);
    if (error) return false;
    const auto [first, last] = inputsBySize_.equal_range(size);
    for (auto input = first; input != last; ++input) {
        if (fs::equivalent(candidate, FsPath(input->second), error)) return true;
    }
    return false;
}

bool RunFiles::mayWrite(const std::string& path) const {
    if (isInput(path)) return false;
    const auto target = outputTargets_.find(OutputTarget(path));
    return target == outputTargets_.end() || target->second == 1;
}

}  // namespace ostrel
