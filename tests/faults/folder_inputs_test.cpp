// A folder where an input file belongs, for each input of both kinds of export: the export fails
// with that input's error and a detail naming the folder, before any output of the pair is put
// in place, so outputs of an earlier run keep their bytes and a first run leaves no output.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using testing::RecordingExport;
using testing::TempFolder;

struct FolderInput {
    const char* name;
    bool catalogs;       // pos.log and dpt.log listing pos1.csv and dpt1.csv, else pos.csv and dpt.csv
    const char* folder;  // the input that is a folder
    std::string status;
    int positionCount;
    int depthCount;
    std::vector<std::string> messages;
};

void PrintTo(const FolderInput& c, std::ostream* os) {
    *os << c.name;
}

// The outputs an export of the case writes, in the folder.
std::vector<std::string> OutputsOf(const FolderInput& c) {
    if (c.catalogs) return {"line71.raw", "line71.bin", "line7.log"};
    return {"line7.raw", "line7.bin"};
}

// Every regular file in the folder with its bytes.
std::map<std::string, std::string> FilesIn(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.root()))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder.root()).generic_string()] = testing::ReadFile(entry.path());
    return files;
}

// The case, and whether an earlier run left outputs of the same names.
class FolderInputTest : public ::testing::TestWithParam<std::tuple<FolderInput, bool>> {
protected:
    TempFolder folder;
    RecordingExport run;
};

TEST_P(FolderInputTest, IsThatInputsErrorAndPutsNoOutputInPlace) {
    const auto& [c, earlierOutputs] = GetParam();
    if (c.catalogs) {
        folder.write("pos1.csv", PositionFileOfEpochs(2));
        folder.write("dpt1.csv", DepthFileOfEpochs(2));
        folder.write("pos.log", "pos1.csv\n");
        folder.write("dpt.log", "dpt1.csv\n");
    } else {
        folder.write("pos.csv", PositionFileOfEpochs(2));
        folder.write("dpt.csv", DepthFileOfEpochs(2));
    }
    fs::remove(folder.root() / c.folder);
    fs::create_directory(folder.root() / c.folder);
    if (earlierOutputs)
        for (const std::string& output : OutputsOf(c)) folder.write(output, "earlier " + output);
    run.request.positionInput = folder.path(c.catalogs ? "pos.log" : "pos.csv");
    run.request.depthInput = folder.path(c.catalogs ? "dpt.log" : "dpt.csv");
    run.request.outputName = "line7";
    const auto before = FilesIn(folder);

    const ExportReport& report = run.execute();

    EXPECT_EQ(report.outcome, ExportReport::Outcome::Failed);
    EXPECT_EQ(run.statusLine(), c.status);
    for (const std::string& status : run.statusHistory) EXPECT_NE(status, "Done");
    EXPECT_NE(report.detail.find("\"" + folder.path(c.folder) + "\""), std::string::npos) << report.detail;
    EXPECT_EQ(run.report.lastCounts.position, c.positionCount);
    EXPECT_EQ(run.report.lastCounts.depth, c.depthCount);
    EXPECT_EQ(run.mismatchTexts(), c.messages);
    EXPECT_EQ(FilesIn(folder), before) << "an input or an earlier output changed, or an output was put in place";
    EXPECT_TRUE(fs::is_directory(folder.root() / c.folder));
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FolderInputTest,
    ::testing::Combine(
        ::testing::Values(FolderInput{"DepthFile", false, "dpt.csv", "Bin Input Data Error", 0, 0, {}},
                          FolderInput{
                              "PositionFile", false, "pos.csv", "Raw Input Data Error", 0, 2, {"pos_cnt=0 snd_cnt=2"}},
                          FolderInput{"DepthCatalog", true, "dpt.log", "Input Depth Log Error", 0, 0, {}},
                          FolderInput{"PositionCatalog", true, "pos.log", "Input Position Log Error", 0, 0, {}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "OverEarlierOutputs" : "OnFirstRun");
    });

}  // namespace
}  // namespace ostrel
