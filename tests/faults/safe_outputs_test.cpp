// Nothing an export does destroys a good file: outputs that would replace an input or each other
// are refused before anything is written, inputs that cannot be read are found before their
// outputs are created, and a stopped export puts none of the unfinished pair's files in place.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/fake_dialog.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFile;
using testing::FakeDialog;
using testing::PositionFile;
using testing::TempFolderTest;
using Kind = ExportOutcome::Kind;

// Every regular file in the folder with its bytes, links followed.
std::map<std::string, std::string> FilesIn(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (fs::is_regular_file(entry.path()))
            files[fs::relative(entry.path(), root).string()] = testing::ReadFile(entry.path());
    return files;
}

class SafeOutputsTest : public TempFolderTest {
public:
    // A symbolic link from, in the folder, to the file to in the folder; on Windows the test skips.
    void link(const std::string& from, const std::string& to)
    {
#ifdef _WIN32
        GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
        fs::create_symlink(folder.path(to), folder.path(from));
    }

protected:
    void useSinglePair()
    {
        folder.write("pos.csv", PositionFile(3));
        folder.write("dpt.csv", DepthFile(3));
        dialog.posdataText = folder.path("pos.csv");
        dialog.dptdataText = folder.path("dpt.csv");
        dialog.outdataText = "o";
    }

    void useCatalogs(std::string_view positions, std::string_view depths)
    {
        folder.write("pos1.csv", PositionFile(2));
        folder.write("dpt1.csv", DepthFile(2));
        folder.write("pos2.csv", PositionFile(3));
        folder.write("dpt2.csv", DepthFile(3));
        folder.write("pos.log", positions);
        folder.write("dpt.log", depths);
        dialog.posdataText = folder.path("pos.log");
        dialog.dptdataText = folder.path("dpt.log");
        dialog.outdataText = "line7";
    }

    // The export, then what must hold after any: no unfinished file is left.
    ExportOutcome runExport()
    {
        dialog.statusHistory.clear();
        dialog.messages.clear();
        const ExportOutcome outcome = Export(dialog);
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
        return outcome;
    }

    FakeDialog dialog;
};

// Outputs naming an input or each other fail before anything is written: every file keeps its
// bytes.
struct Clash {
    const char* name;
    bool catalogs;
    std::function<void(SafeOutputsTest&)> arrange;
    std::string status;    // a "Create ... Error " is followed by the failed pair's input in the folder
};

class ClashTest : public SafeOutputsTest, public ::testing::WithParamInterface<Clash> {};

void PrintTo(const Clash& clash, std::ostream* os) { *os << clash.name; }

TEST_P(ClashTest, FailsBeforeAnythingIsWritten)
{
    const Clash& clash = GetParam();
    if (clash.catalogs)
        useCatalogs("pos1.csv\npos2.csv\n", "dpt1.csv\ndpt2.csv\n");
    else
        useSinglePair();
    folder.write("old.bin", "old sounding file");
    clash.arrange(*this);
    if (IsSkipped())
        return;
    const auto before = FilesIn(folder.root());

    EXPECT_EQ(runExport().kind, Kind::Failed);
    std::string expected = clash.status;
    for (const std::string prefix : {"Create Bin File Error ", "Create Raw File Error "})
        if (expected.starts_with(prefix))
            expected = prefix + folder.path(expected.substr(prefix.size()));
    EXPECT_EQ(dialog.status(), expected);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(testing::ReadFile(folder.root() / name), bytes) << name << " changed";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ClashTest,
    ::testing::Values(
        Clash{"RawSurveyFileLinkedToTheSoundingFile", false, [](SafeOutputsTest& t) { t.link("o.raw", "o.bin"); },
              "Bin Output Data Error"},
        Clash{"RawSurveyFileLinkedToAnExistingSoundingFile", false,
              [](SafeOutputsTest& t) {
                  t.link("o.bin", "old.bin");
                  t.link("o.raw", "old.bin");
              },
              "Bin Output Data Error"},
        Clash{"SoundingFileLinkedToTheRawSurveyFile", false, [](SafeOutputsTest& t) { t.link("o.bin", "o.raw"); },
              "Bin Output Data Error"},
        Clash{"SoundingFileLinkedToTheDepthFile", false, [](SafeOutputsTest& t) { t.link("o.bin", "dpt.csv"); },
              "Bin Output Data Error"},
        Clash{"ExportListLinkedToAPairsRawSurveyFile", true, [](SafeOutputsTest& t) { t.link("line7.log", "line72.raw"); },
              "Output Log Error"},
        Clash{"ExportListLinkedToTheDepthCatalog", true, [](SafeOutputsTest& t) { t.link("line7.log", "dpt.log"); },
              "Output Log Error"},
        Clash{"OutputsOfTwoPairsNamingOneFile", true, [](SafeOutputsTest& t) { t.link("line72.bin", "line71.bin"); },
              "Create Bin File Error dpt1.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

// A run whose input cannot be read leaves the outputs of the run before it as they were.
TEST_F(SafeOutputsTest, InputsThatCannotBeReadLeaveThePreviousOutputs)
{
    useSinglePair();
    ASSERT_EQ(runExport().kind, Kind::Done);
    const std::string raw = folder.read("o.raw");
    const std::string sounding = folder.read("o.bin");

    fs::remove(folder.path("dpt.csv"));
    fs::create_directory(folder.path("dpt.csv"));
    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Input Data Error");
    EXPECT_EQ(folder.read("o.bin"), sounding);
    EXPECT_EQ(folder.read("o.raw"), raw);

    // The depth conversion still runs first and puts its file in place.
    fs::remove(folder.path("dpt.csv"));
    folder.write("dpt.csv", DepthFile(3));
    fs::remove(folder.path("pos.csv"));
    fs::create_directory(folder.path("pos.csv"));
    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Raw Input Data Error");
    EXPECT_EQ(folder.read("o.raw"), raw);
}

TEST_F(SafeOutputsTest, EmptyCatalogLineNamesTheFolderAndLeavesThatPairsOutputs)
{
    useCatalogs("pos1.csv\n\n", "dpt1.csv\n\n");
    folder.write("line72.bin", "previous sounding file");

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Create Bin File Error " + folder.path(""));
    EXPECT_EQ(folder.read("line72.bin"), "previous sounding file");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
}

// A stop asked for after the status line was set a given number of times: during the depth
// conversion, during the position conversion, and (for catalogs) during the second pair.
TEST_F(SafeOutputsTest, StoppedPairPutsNoneOfItsFilesInPlace)
{
    useSinglePair();
    folder.write("o.raw", "previous raw survey file");
    folder.write("o.bin", "previous sounding file");
    for (const std::size_t updates : {std::size_t{0}, std::size_t{3}, std::size_t{7}}) {
        SCOPED_TRACE(updates);
        dialog.stopAfterStatusUpdates = updates;
        EXPECT_EQ(runExport().kind, Kind::Stopped);
        EXPECT_EQ(dialog.status(), "Export Stopped");
        EXPECT_TRUE(dialog.messages.empty());
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
    }
}

TEST_F(SafeOutputsTest, StoppedCatalogRunKeepsThePairsBeforeInItsExportList)
{
    useCatalogs("pos1.csv\npos2.csv\n", "dpt1.csv\ndpt2.csv\n");
    folder.write("line72.bin", "previous sounding file");
    // Pair 1: 4 records, 3 epochs and its number; then 2 records of pair 2.
    dialog.stopAfterStatusUpdates = 4 + 3 + 1 + 2;

    EXPECT_EQ(runExport().kind, Kind::Stopped);
    EXPECT_EQ(dialog.status(), "Export Stopped");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
    EXPECT_TRUE(folder.exists("line71.raw"));
    EXPECT_EQ(folder.read("line72.bin"), "previous sounding file");
    EXPECT_FALSE(folder.exists("line72.raw"));
}

}  // namespace
}  // namespace ostrel
