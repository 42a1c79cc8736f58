// Every Windows program carries its version resource: what Explorer shows under Properties >
// Details and what installers and inventories read.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "files/windows_text.h"

namespace {

// One program under test. The name has no extension: it is compared as InternalName, with ".exe"
// added as OriginalFilename, and also names the test.
struct Program {
    const char* path;
    const char* name;
    const char* description;
};

// A string of the resource's US English block; empty when the program has no such value.
std::string VersionValue(const std::vector<char>& resource, const char* name) {
    // Only this language block is looked up, so a value stored under another language reads as
    // empty and fails the comparison.
    const std::wstring key = L"\\StringFileInfo\\040904b0\\" + ostrel::WideFromUtf8(name).value_or(L"");
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), key.c_str(), &value, &length) || length == 0) return {};
    // The length counts the terminating null: "1.2" gives 4, and 3 characters are kept. The check
    // for 0 above keeps the subtraction from wrapping around.
    return ostrel::Utf8FromWide(std::wstring_view(static_cast<const wchar_t*>(value), length - 1));
}

class VersionResourceTest : public testing::TestWithParam<Program> {};

TEST_P(VersionResourceTest, NamesTheProgramItsDescriptionAndVersion) {
    const Program& program = GetParam();
    const std::wstring path = ostrel::WideFromUtf8(program.path).value_or(L"");
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    // The assertions stop the test here, since the values below need the loaded bytes; the
    // expectations after them carry on, so one run shows every wrong value.
    ASSERT_GT(size, 0u) << program.path << " has no version resource";
    std::vector<char> resource(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, resource.data()));
    EXPECT_EQ(VersionValue(resource, "OriginalFilename"), std::string(program.name) + ".exe");
    EXPECT_EQ(VersionValue(resource, "InternalName"), program.name);
    EXPECT_EQ(VersionValue(resource, "FileDescription"), program.description);
    EXPECT_EQ(VersionValue(resource, "ProductName"), "ostrelconv");
    EXPECT_EQ(VersionValue(resource, "CompanyName"), "ostrelconv developers");
    EXPECT_EQ(VersionValue(resource, "ProductVersion"), OSTREL_VERSION);
    EXPECT_EQ(VersionValue(resource, "FileVersion"), OSTREL_VERSION);
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, VersionResourceTest,
    testing::Values(Program{OSTREL_DIALOG, "ostrelconv", "Conversion to Ostrel Compatible Format"},
                    Program{OSTREL_CLI, "ostrelconv-cli", "Conversion to Ostrel compatible format from the command line"},
                    Program{OSTREL_MAKE_SURVEY, "ostrelconv-make-survey",
                            "Synthetic survey runs for trying out ostrelconv"}),
    [](const testing::TestParamInfo<Program>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "ostrelconv-cli" becomes "ostrelconv_cli". The names must also differ from one another.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
