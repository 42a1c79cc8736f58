#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_system.h"
#include "files/output_file.h"

namespace ostrel::testing {

// Why a test that makes a symbolic link skips on Windows.
inline constexpr const char* kNoSymbolicLinksOnWindows =
    "Windows grants symbolic links only to administrators and in developer mode";

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + Utf8Path(path));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + Utf8Path(path));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder of its own for every test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string stem = "ostrel";
        if (test) stem = stem + "-" + test->test_suite_name() + "-" + test->name();
        for (char& c : stem)
            if (c == '/' || c == '\\') c = '_';
        std::random_device random;
        do {
            std::ostringstream name;
            name << stem << '-' << std::hex << random();
            root_ = std::filesystem::temp_directory_path() / name.str();
        } while (!std::filesystem::create_directory(root_));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The path of name (UTF-8) inside the folder, as UTF-8 text for the conversions, with the
    // platform's separator as the program writes it ("\" on Windows).
    std::string path(std::string_view name) const { return Utf8Path((root_ / FsPath(name)).make_preferred()); }
    std::string write(std::string_view name, std::string_view bytes) const {
        WriteFile(root_ / FsPath(name), bytes);
        return path(name);
    }
    std::string read(std::string_view name) const { return ReadFile(root_ / FsPath(name)); }
    bool exists(std::string_view name) const { return std::filesystem::exists(root_ / FsPath(name)); }
    // A status line as a test table writes it: after "Create Bin File Error " or "Create Raw File
    // Error " comes a name in the folder, which the status line shows as its path. Any other status
    // is kept as it is.
    std::string statusWithPath(std::string status) const {
        for (const std::string_view prefix : {"Create Bin File Error ", "Create Raw File Error "})
            if (status.starts_with(prefix)) return std::string(prefix) + path(status.substr(prefix.size()));
        return status;
    }
    // Unfinished output files left anywhere in the folder.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (IsTemporaryName(Utf8Path(entry.path().filename()))) found.push_back(Utf8Path(entry.path()));
        return found;
    }

private:
    std::filesystem::path root_;
};

// The working folder is path while it lives; the previous one comes back however the test ends.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A test that works in its own temporary folder.
class TempFolderTest : public ::testing::Test {
protected:
    TempFolder folder;
};

}  // namespace ostrel::testing
