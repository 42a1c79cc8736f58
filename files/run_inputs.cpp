/*
 * Remembers each input under its size, then tests a candidate only against inputs of that size,
 * asking the file system whether both names lead to one file.
 */
#include "files/run_inputs.h"

#include <filesystem>
#include <system_error>

namespace ostrel {

namespace {

std::filesystem::path FsPath(const std::string& utf8) {
    // The char8_t text makes the path read the bytes as UTF-8, whatever the system's narrow
    // encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

void RunInputs::add(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FsPath(path), error);
    // A path whose size cannot be read is left out.
    if (!error) bySize_.emplace(size, path);
}

bool RunInputs::contains(const std::string& path) const {
    std::error_code error;
    const std::filesystem::path candidate = FsPath(path);
    const std::uintmax_t size = std::filesystem::file_size(candidate, error);
    // An output that does not exist yet ends here.
    if (error) return false;
    const auto [first, last] = bySize_.equal_range(size);
    for (auto input = first; input != last; ++input) {
        if (std::filesystem::equivalent(candidate, FsPath(input->second), error)) return true;
    }
    return false;
}

}  // namespace ostrel
