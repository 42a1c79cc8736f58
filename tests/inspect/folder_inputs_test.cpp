// A folder where the file to inspect belongs, named like a sounding or raw survey file: every
// reader says it cannot read it, and the inspect command ends as for an unreadable file.

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "inspect/echogram.h"
#include "inspect/raw_inspection.h"
#include "inspect/sounding_inspection.h"
#include "support/temp_folder.h"

namespace ostrel::inspect {
namespace {

struct FolderCase {
    const char* name;
    const char* folder;  // the folder made in the test's folder
    // Reads the folder at the path and returns what the reader said.
    std::function<std::string(const std::string& path)> read;
    // What it says on Linux, and how that begins on every system, which words the reason its own
    // way; "{path}" stands for the folder's path.
    std::string said;
    std::string saidEverywhereBegins;
};

std::string WithPath(std::string text, const std::string& path) {
    const std::string placeholder = "{path}";
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + path.size()))
        text.replace(at, placeholder.size(), path);
    return text;
}

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

// The inspect command of ostrelconv-cli in-process: its exit code and what it wrote.
std::string InspectCommand(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out, err;
    const int exitCode = cli::Run(views, out, err, false);
    return "exit " + std::to_string(exitCode) + "\n" + out.str() + err.str();
}

class FolderToInspect : public testing::TempFolderTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderToInspect, CannotBeRead) {
    const FolderCase& c = GetParam();
    std::filesystem::create_directory(folder.root() / c.folder);
    const std::string path = folder.path(c.folder);

    const std::string said = c.read(path);
    EXPECT_FALSE(said.empty());
    EXPECT_TRUE(said.starts_with(WithPath(c.saidEverywhereBegins, path))) << said;
#ifdef __linux__
    EXPECT_EQ(said, WithPath(c.said, path));
#endif
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() / c.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FolderToInspect,
    ::testing::Values(FolderCase{"SoundingFileInspection", "dir.bin",
                                 [](const std::string& path) { return InspectSoundingFile(path).error; },
                                 "read error after 0 records: Is a directory", ""},
                      FolderCase{"RawSurveyFileInspection", "dir.raw",
                                 [](const std::string& path) { return InspectRawSurveyFile(path).error; },
                                 "cannot be opened: Is a directory", ""},
                      FolderCase{"Echogram", "dir.bin",
                                 [](const std::string& path) {
                                     const Echogram echogram = MakeEchogram(path);
                                     return std::string(echogram.failure == Echogram::Failure::CannotRead
                                                            ? "cannot read: "
                                                            : "other: ") +
                                            echogram.error;
                                 },
                                 "cannot read: cannot be read", "cannot read: "},
                      FolderCase{
                          "InspectCommandOnASoundingFile", "dir.bin",
                          [](const std::string& path) {
                              return InspectCommand({"inspect", path});
                          },
                          "exit 2\n{path}  (sounding file)\n  ERROR   read error after 0 records: Is a directory\n\n"
                          "some files could not be read\n",
                          "exit 2\n{path}  (sounding file)\n  ERROR   "},
                      FolderCase{"InspectCommandOnARawSurveyFile", "dir.raw",
                                 [](const std::string& path) {
                                     return InspectCommand({"inspect", path});
                                 },
                                 "exit 2\n{path}  (raw survey file)\n  ERROR   cannot be opened: Is a directory\n\n"
                                 "some files could not be read\n",
                                 "exit 2\n{path}  (raw survey file)\n  ERROR   "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::inspect
