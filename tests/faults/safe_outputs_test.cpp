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
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using testing::RecordingExport;
using testing::TempFolderTest;
using Kind = ExportReport::Outcome;

// Every regular file in the folder with its bytes, links followed.
std::map<std::string, std::string> FilesIn(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (fs::is_regular_file(entry.path()))
            files[fs::relative(entry.path(), root).string()] = testing::ReadFile(entry.path());
    return files;
}

class SafeOutputsTest : public TempFolderTest {
public:
    // A symbolic link from, in the folder, to the file to in the folder; on Windows the test skips.
    void link(const std::string& from, const std::string& to) {
#ifdef _WIN32
        GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
        fs::create_symlink(folder.path(to), folder.path(from));
    }
    // A hard link from, in the folder, to the file to in the folder.
    void hardLink(const std::string& from, const std::string& to) {
        fs::create_hard_link(folder.path(to), folder.path(from));
    }
    void write(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
    }
    void nameOutputs(const std::string& name) {
        run.request.outputName = name;
    }

protected:
    void useSinglePair() {
        folder.write("pos.csv", PositionFileOfEpochs(3));
        folder.write("dpt.csv", DepthFileOfEpochs(3));
        run.request.positionInput = folder.path("pos.csv");
        run.request.depthInput = folder.path("dpt.csv");
        run.request.outputName = "o";
    }

    void useCatalogs(std::string_view positions, std::string_view depths) {
        folder.write("pos1.csv", PositionFileOfEpochs(2));
        folder.write("dpt1.csv", DepthFileOfEpochs(2));
        folder.write("pos2.csv", PositionFileOfEpochs(3));
        folder.write("dpt2.csv", DepthFileOfEpochs(3));
        folder.write("pos.log", positions);
        folder.write("dpt.log", depths);
        run.request.positionInput = folder.path("pos.log");
        run.request.depthInput = folder.path("dpt.log");
        run.request.outputName = "line7";
    }

    // The export, then what must hold after any: no unfinished file is left.
    ExportReport runExport() {
        run.statusHistory.clear();
        run.mismatches.clear();
        const ExportReport outcome = run.execute();
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
        return outcome;
    }

    RecordingExport run;
};

// Outputs naming an input or each other fail before anything is written: every file keeps its
// bytes and no file is added. The single pair is pos.csv and dpt.csv of three epochs with outputs
// named o, the catalogs pos.log and dpt.log list pos1.csv/dpt1.csv and pos2.csv/dpt2.csv with
// outputs named line7; old.bin is a file of neither.
struct Clash {
    const char* name;
    bool catalogs;
    std::function<void(SafeOutputsTest&)> arrange;
    std::string status;  // a "Create ... Error " is followed by the failed pair's input in the folder
    std::vector<std::string> messages = {};  // the count mismatch boxes shown
};

class ClashTest : public SafeOutputsTest, public ::testing::WithParamInterface<Clash> {};

void PrintTo(const Clash& clash, std::ostream* os) {
    *os << clash.name;
}

TEST_P(ClashTest, FailsBeforeAnythingIsWritten) {
    const Clash& clash = GetParam();
    if (clash.catalogs) useCatalogs("pos1.csv\npos2.csv\n", "dpt1.csv\ndpt2.csv\n");
    else useSinglePair();
    folder.write("old.bin", "old sounding file");
    clash.arrange(*this);
    if (IsSkipped()) return;
    const auto before = FilesIn(folder.root());

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), folder.statusWithPath(clash.status));
    for (const std::string& status : run.statusHistory) EXPECT_NE(status, "Done");
    EXPECT_EQ(run.mismatchTexts(), clash.messages);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(testing::ReadFile(folder.root() / name), bytes) << name << " changed";
    EXPECT_EQ(FilesIn(folder.root()).size(), before.size()) << "a file was added";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ClashTest,
    ::testing::Values(Clash{"RawSurveyFileLinkedToTheSoundingFile", false,
                            [](SafeOutputsTest& t) { t.link("o.raw", "o.bin"); }, "Bin Output Data Error"},
                      Clash{"RawSurveyFileLinkedToAnExistingSoundingFile", false,
                            [](SafeOutputsTest& t) {
                                t.link("o.bin", "old.bin");
                                t.link("o.raw", "old.bin");
                            },
                            "Bin Output Data Error"},
                      Clash{"SoundingFileLinkedToTheRawSurveyFile", false,
                            [](SafeOutputsTest& t) { t.link("o.bin", "o.raw"); }, "Bin Output Data Error"},
                      Clash{"SoundingFileLinkedToTheDepthFile", false,
                            [](SafeOutputsTest& t) { t.link("o.bin", "dpt.csv"); }, "Bin Output Data Error"},
                      Clash{"ExportListLinkedToAPairsRawSurveyFile", true,
                            [](SafeOutputsTest& t) { t.link("line7.log", "line72.raw"); }, "Output Log Error"},
                      Clash{"ExportListLinkedToTheDepthCatalog", true,
                            [](SafeOutputsTest& t) { t.link("line7.log", "dpt.log"); }, "Output Log Error"},
                      Clash{"OutputsOfTwoPairsNamingOneFile", true,
                            [](SafeOutputsTest& t) { t.link("line72.bin", "line71.bin"); },
                            "Create Bin File Error dpt1.csv"},
                      Clash{"SoundingFileHardLinkedToTheDepthFile", false,
                            [](SafeOutputsTest& t) { t.hardLink("o.bin", "dpt.csv"); }, "Bin Output Data Error"},
                      Clash{"SoundingFileHardLinkedToThePositionFile", false,
                            [](SafeOutputsTest& t) { t.hardLink("o.bin", "pos.csv"); }, "Bin Output Data Error"},
                      Clash{"RawSurveyFileLinkedToTheDepthFile",
                            false,
                            [](SafeOutputsTest& t) { t.link("o.raw", "dpt.csv"); },
                            "Raw Output Data Error",
                            {"pos_cnt=0 snd_cnt=3"}},
                      Clash{"RawSurveyFileLinkedToThePositionFile",
                            false,
                            [](SafeOutputsTest& t) { t.link("o.raw", "pos.csv"); },
                            "Raw Output Data Error",
                            {"pos_cnt=0 snd_cnt=3"}},
                      Clash{"ExportListLinkedToThePositionCatalog", true,
                            [](SafeOutputsTest& t) { t.link("line7.log", "pos.log"); }, "Output Log Error"},
                      Clash{"ExportListNamedLikeThePositionCatalog", true,
                            [](SafeOutputsTest& t) { t.nameOutputs("pos"); }, "Output Log Error"},
                      Clash{"ExportListNamedLikeTheDepthCatalog", true,
                            [](SafeOutputsTest& t) { t.nameOutputs("dpt"); }, "Output Log Error"},
                      Clash{"SoundingFileThatThePairListsAsItsDepthFile", true,
                            [](SafeOutputsTest& t) {
                                t.write("line71.bin", DepthFileOfEpochs(2));
                                t.write("dpt.log", "line71.bin\ndpt2.csv\n");
                            },
                            "Create Bin File Error line71.bin"},
                      Clash{"SoundingFileThatALaterPairListsAsItsDepthFile", true,
                            [](SafeOutputsTest& t) {
                                t.write("line71.bin", DepthFileOfEpochs(3));
                                t.write("dpt.log", "dpt1.csv\nline71.bin\n");
                            },
                            "Create Bin File Error dpt1.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeOutputsTest, EmptyCatalogLineNamesTheFolderAndLeavesThatPairsOutputs) {
    useCatalogs("pos1.csv\n\n", "dpt1.csv\n\n");
    folder.write("line72.bin", "previous sounding file");

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Create Bin File Error " + folder.path(""));
    EXPECT_EQ(folder.read("line72.bin"), "previous sounding file");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
}

// A pair that fails for any reason is one unit: neither of its files is put in place, so the
// previous pair's files stay together, and the status line says what failed as it always has.
struct FailedPair {
    const char* name;
    const char* position;  // in the folder
    const char* depth;
    bool fixedScales;
    std::string status;
};

void PrintTo(const FailedPair& pair, std::ostream* os) {
    *os << pair.name;
}

class FailedPairTest : public SafeOutputsTest, public ::testing::WithParamInterface<FailedPair> {};

TEST_P(FailedPairTest, LeavesThePreviousFilesOfThePair) {
    const FailedPair& pair = GetParam();
    useSinglePair();
    folder.write("broken_pos.csv", PositionFileOfEpochs(600).replace(3000, 1, "x\n"));
    folder.write("broken_dpt.csv", DepthFileOfEpochs(600).replace(200000, 1, "x\n"));
    fs::create_directory(folder.path("folder.csv"));
    folder.write("o.raw", "previous raw survey file");
    folder.write("o.bin", "previous sounding file");
    run.request.positionInput = folder.path(pair.position);
    run.request.depthInput = folder.path(pair.depth);
    run.request.settings.scalesFromPositionFile = !pair.fixedScales;

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), pair.status);
    EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
    EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
    EXPECT_TRUE(run.report.writtenFiles.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FailedPairTest,
    ::testing::Values(FailedPair{"MissingPositionFile", "typo.csv", "dpt.csv", false, "Raw Input Data Error"},
                      FailedPair{"MissingPositionFileFixedScales", "typo.csv", "dpt.csv", true, "Raw Input Data Error"},
                      FailedPair{"PositionFileThatIsAFolder", "folder.csv", "dpt.csv", false, "Raw Input Data Error"},
                      FailedPair{"PositionFileGivenTwice", "pos.csv", "pos.csv", false, "Bin Read Error"},
                      FailedPair{"SwappedFiles", "dpt.csv", "pos.csv", false, "Bin Read Error"},
                      FailedPair{"DepthFileGivenTwice", "dpt.csv", "dpt.csv", false, "Raw Output TimeTag Error"},
                      FailedPair{"DepthFileBrokenInTheMiddle", "pos.csv", "broken_dpt.csv", false, "Bin Read Error"},
                      FailedPair{"PositionFileBrokenInTheMiddle", "broken_pos.csv", "dpt.csv", true,
                                 "Raw Output TimeTag Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeOutputsTest, CatalogRunThatPutsNoPairInPlaceKeepsThePreviousExportList) {
    for (const std::size_t stopAfter : {std::size_t{0}, std::size_t{2}, SIZE_MAX}) {
        SCOPED_TRACE(stopAfter);
        useCatalogs("pos1.csv\npos2.csv\n", "typo.csv\ndpt2.csv\n");
        folder.write("line7.log", "line71.raw\r\nline72.raw\r\n");
        run.stopAfterStatusUpdates = stopAfter;

        runExport();
        EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\n");
    }
}

// A read-only output (on Windows the read-only attribute) is refused with its error before
// anything is written. Root may write any file: as another user this is tested among the faults
// that need root.
TEST_F(SafeOutputsTest, ReadOnlyOutputsAreRefused) {
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
#endif
    useSinglePair();
    constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const char* name : {"o.bin", "o.raw"}) {
        SCOPED_TRACE(name);
        folder.write("o.raw", "previous raw survey file");
        folder.write("o.bin", "previous sounding file");
        fs::permissions(folder.path(name), kWrite, fs::perm_options::remove);

        EXPECT_EQ(runExport().outcome, Kind::Failed);
        EXPECT_EQ(run.statusLine(), std::string(name) == "o.bin" ? "Bin Output Data Error" : "Raw Output Data Error");
#ifdef _WIN32
        EXPECT_NE(run.report.detail.find("read-only"), std::string::npos) << run.report.detail;
#else
        EXPECT_NE(run.report.detail.find("Permission denied"), std::string::npos) << run.report.detail;
#endif
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
        // Writable again, so that the folder can be removed.
        fs::permissions(folder.path(name), fs::perms::owner_write, fs::perm_options::add);
    }
}

// A stop asked for after the status line was set a given number of times: before the first
// record, during the depth conversion, and once the depth conversion has shown its last record
// (6 records), while the position conversion beside it ends.
TEST_F(SafeOutputsTest, StoppedPairPutsNoneOfItsFilesInPlace) {
    useSinglePair();
    folder.write("o.raw", "previous raw survey file");
    folder.write("o.bin", "previous sounding file");
    const std::pair<bool, std::size_t> stops[] = {{true, 0}, {true, 3}, {true, 6}, {false, 0}, {false, 3}, {false, 6}};
    for (const auto& [scalesFromFile, updates] : stops) {
        SCOPED_TRACE(std::to_string(updates) + (scalesFromFile ? " updates, scales from the file" : " updates"));
        run.request.settings.scalesFromPositionFile = scalesFromFile;
        run.stopAfterStatusUpdates = updates;
        EXPECT_EQ(runExport().outcome, Kind::Stopped);
        EXPECT_EQ(run.statusLine(), "Export Stopped");
        EXPECT_TRUE(run.mismatches.empty());
        EXPECT_EQ(folder.read("o.raw"), "previous raw survey file");
        EXPECT_EQ(folder.read("o.bin"), "previous sounding file");
    }
}

TEST_F(SafeOutputsTest, StoppedCatalogRunKeepsThePairsBeforeInItsExportList) {
    useCatalogs("pos1.csv\npos2.csv\n", "dpt1.csv\ndpt2.csv\n");
    folder.write("line72.bin", "previous sounding file");
    // Pair 1: 4 records, 3 epochs and its number; then 2 records of pair 2.
    run.stopAfterStatusUpdates = 4 + 3 + 1 + 2;

    EXPECT_EQ(runExport().outcome, Kind::Stopped);
    EXPECT_EQ(run.statusLine(), "Export Stopped");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
    EXPECT_TRUE(folder.exists("line71.raw"));
    EXPECT_EQ(folder.read("line72.bin"), "previous sounding file");
    EXPECT_FALSE(folder.exists("line72.raw"));
}

// A stop asked for while the catalogs are read and every file they list is checked, before the
// first pair: nothing is converted and the previous export list stays.
TEST_F(SafeOutputsTest, StopWhileCatalogsAreCheckedWritesNothing) {
    std::string positions, depths;
    for (int pair = 0; pair < 5000; ++pair) {
        positions += "pos1.csv\n";
        depths += "dpt1.csv\n";
    }
    useCatalogs(positions, depths);
    folder.write("line7.log", "previous export list");
    run.stopAfterStatusUpdates = 0;

    EXPECT_EQ(runExport().outcome, Kind::Stopped);
    EXPECT_EQ(run.statusHistory, std::vector<std::string>{"Export Stopped"});
    EXPECT_EQ(folder.read("line7.log"), "previous export list");
    EXPECT_FALSE(folder.exists("line71.bin"));
}

}  // namespace
}  // namespace ostrel
