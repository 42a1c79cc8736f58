#include "files/run_files.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string_view>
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

// The file that writing path replaces, once followed is path with its links followed: made
// absolute and plain, and on Windows, whose file names ignore case, in one case.
std::string OutputTarget(const std::string& followed, const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(FsPath(followed), error);
    std::string target = Utf8Path(error ? FsPath(path) : absolute.lexically_normal());
#ifdef _WIN32
    target = WithAsciiLowerCase(std::move(target));
#endif
    return target;
}

// Two unrelated 64-bit hashes of the text (FNV-1a, and a multiply-rotate hash finished by
// splitmix64's mixer), so that two texts agree on both by chance once in about 2^128.
RunFiles::OutputKey DigestOf(std::string_view text) {
    std::uint64_t fnv = 0xCBF29CE484222325ull;
    std::uint64_t product = text.size();
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        fnv = (fnv ^ byte) * 0x100000001B3ull;
        product = std::rotl((product ^ byte) * 0x9E3779B97F4A7C15ull, 23);
    }
    product = (product ^ (product >> 30)) * 0xBF58476D1CE4E5B9ull;
    product = (product ^ (product >> 27)) * 0x94D049BB133111EBull;
    return {fnv, product ^ (product >> 31)};
}

RunFiles::OutputKey OutputKeyOf(const std::string& followed, const std::string& path) {
    // A catalog run's many outputs usually need no work and no copy.
    if (IsPlainAbsolutePath(followed)) return DigestOf(followed);
    return DigestOf(OutputTarget(followed, path));
}

}  // namespace

RunFiles::RunFiles(const RunFiles& other) {
    const std::lock_guard lock(other.sorting_);
    sorted_ = other.sorted_;
    inputs_ = other.inputs_;
    outputs_ = other.outputs_;
    inputsAfterLastCompaction_ = other.inputsAfterLastCompaction_;
}

void RunFiles::addInput(const std::string& path) {
    const auto identity = IdentityOf(path);
    if (!identity) return;
    inputs_.push_back(*identity);
    sorted_ = false;
    // A catalog may list one file many times: the copies go whenever the inputs have doubled.
    if (inputs_.size() > 2 * inputsAfterLastCompaction_ + 64) {
        std::sort(inputs_.begin(), inputs_.end());
        inputs_.erase(std::unique(inputs_.begin(), inputs_.end()), inputs_.end());
        inputsAfterLastCompaction_ = inputs_.size();
    }
}

void RunFiles::addOutput(const std::string& path) {
    outputs_.push_back(OutputKeyOf(FollowLinks(path), path));
    sorted_ = false;
}

void RunFiles::reserveOutputs(std::size_t outputs) {
    outputs_.reserve(outputs_.size() + outputs);
}

void RunFiles::sortAdded() const {
    const std::lock_guard lock(sorting_);
    if (sorted_) return;
    std::sort(inputs_.begin(), inputs_.end());
    inputs_.erase(std::unique(inputs_.begin(), inputs_.end()), inputs_.end());
    std::sort(outputs_.begin(), outputs_.end());
    sorted_ = true;
}

bool RunFiles::isInput(const std::string& path) const {
    sortAdded();
    const auto identity = IdentityOf(path);
    return identity && std::binary_search(inputs_.begin(), inputs_.end(), *identity);
}

bool RunFiles::mayWrite(const std::string& path) const {
    return mayWrite(path, Follow(path));
}

bool RunFiles::mayWrite(const std::string& path, const FollowedPath& target) const {
    sortAdded();
    if (target.identity && std::binary_search(inputs_.begin(), inputs_.end(), *target.identity)) return false;
    const auto [first, last] = std::equal_range(outputs_.begin(), outputs_.end(), OutputKeyOf(target.path, path));
    return last - first <= 1;
}

bool RunFiles::createOutput(OutputFile& file, const std::string& path) const {
    // The output is looked at once, for both questions.
    const FollowedPath target = Follow(path);
    return mayWrite(path, target) && file.create(path, target);
}

}  // namespace ostrel
