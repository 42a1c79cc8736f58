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

#include "files/output_file.h"

namespace ostrel::testing {

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + path.string());
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read test file " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder of its own for every test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string stem = "ostrel";
        if (test)
            stem = stem + "-" + test->test_suite_name() + "-" + test->name();
        for (char& c : stem)
            if (c == '/' || c == '\\')
                c = '_';
        std::random_device random;
        do {
            std::ostringstream name;
            name << stem << '-' << std::hex << random();
            root_ = std::filesystem::temp_directory_path() / name.str();
        } while (!std::filesystem::create_directory(root_));
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The path of name inside the folder, as text for the conversions.
    std::string path(std::string_view name) const { return (root_ / name).string(); }
    std::string write(std::string_view name, std::string_view bytes) const
    {
        WriteFile(root_ / name, bytes);
        return path(name);
    }
    std::string read(std::string_view name) const { return ReadFile(root_ / name); }
    bool exists(std::string_view name) const { return std::filesystem::exists(root_ / name); }
    // Unfinished output files left anywhere in the folder.
    std::vector<std::string> temporaryFiles() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (IsTemporaryName(entry.path().filename().string()))
                found.push_back(entry.path().string());
        return found;
    }

private:
    std::filesystem::path root_;
};

// A test that works in its own temporary folder.
class TempFolderTest : public ::testing::Test {
protected:
    TempFolder folder;
};

}  // namespace ostrel::testing
