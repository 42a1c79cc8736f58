#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::RecordingExport;
using testing::TempFolderTest;
using testing::WorkingFolder;

std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

// Catalogs pos.log and dpt.log in the test's folder, outputs named line7.
class CatalogExportTest : public TempFolderTest {
protected:
    CatalogExportTest() {
        run.request.positionInput = folder.path("pos.log");
        run.request.depthInput = folder.path("dpt.log");
        run.request.outputName = "line7";
    }

    // Pair n (from 1) as pn.csv and dn.csv; a pair matches when its epoch counts agree.
    void writePair(int n, int depthLines = 4, int positionLines = 3) {
        folder.write("p" + std::to_string(n) + ".csv", testing::PositionFileOfLines(positionLines));
        folder.write("d" + std::to_string(n) + ".csv", testing::DepthFileOfLines(depthLines));
    }

    void writeCatalogs(int positionPairs, int depthPairs, std::string_view end = "\n") {
        std::vector<std::string> positions, depths;
        for (int n = 1; n <= positionPairs; ++n) positions.push_back("p" + std::to_string(n) + ".csv");
        for (int n = 1; n <= depthPairs; ++n) depths.push_back("d" + std::to_string(n) + ".csv");
        folder.write("pos.log", Lines(positions, end));
        folder.write("dpt.log", Lines(depths, end));
    }

    ExportReport::Outcome runExport() { return run.execute().outcome; }

    RecordingExport run;
};

TEST_F(CatalogExportTest, ConvertsPairsUntilTheShorterCatalogEnds) {
    for (int n = 1; n <= 5; ++n) writePair(n);
    writeCatalogs(3, 5);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);
    EXPECT_EQ(run.report.warnings,
              std::vector<std::string>{
                  "The depth catalog lists more files than the position catalog; not converted from line 4: d4.csv"});

    EXPECT_EQ(run.statusLine(), "Done");
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\nline73.raw\r\n");
    for (const char* name : {"line71.raw", "line71.bin", "line73.raw", "line73.bin"})
        EXPECT_TRUE(folder.exists(name)) << name;
    EXPECT_FALSE(folder.exists("line74.bin"));
    EXPECT_EQ(folder.read("line72.bin").size(), 4u * 535);
    EXPECT_TRUE(run.mismatches.empty());
    // After "Done" the counts are those of no pair.
    EXPECT_EQ(run.report.lastCounts.position, 0);
    EXPECT_EQ(run.report.lastCounts.depth, 0);
}

// Missing scales are warned of for the pair whose position file lacks them, named by its
// catalog lines.
TEST_F(CatalogExportTest, MissingScalesAreWarnedOfWithTheirPair) {
    writePair(1);
    folder.write("p2.csv", testing::PositionFileOfLines(3, "\n", "auto"));
    folder.write("d2.csv", testing::DepthFileOfLines(4));
    writePair(3);
    writeCatalogs(3, 3);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);
    EXPECT_EQ(run.statusLine(), "Done");
    EXPECT_EQ(run.report.warnings,
              std::vector<std::string>{"Scale field missing or unreadable: pair 2: p2.csv and d2.csv: position file \"" +
                                       folder.path("p2.csv") +
                                       "\": 3 lines from line 2; their soundings hold 0 m scale width and end of scale"});
}

TEST_F(CatalogExportTest, StatusLineShowsEachPairNumberThenDone) {
    writePair(1);
    writePair(2);
    writeCatalogs(2, 2);

    runExport();

    const std::vector<std::string>& history = run.statusHistory;
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2], "2");
    EXPECT_EQ(history.back(), "Done");
    // Pair 1's number stands between its last epoch (index 2) and pair 2's first record (index 0).
    const std::vector<std::string> pairOneEnd = {"2", "1", "0"};
    EXPECT_NE(std::search(history.begin(), history.end(), pairOneEnd.begin(), pairOneEnd.end()), history.end());
}

TEST_F(CatalogExportTest, NumbersOutputsPastNine) {
    for (int n = 1; n <= 12; ++n) writePair(n);
    writeCatalogs(12, 12);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

    std::string expected;
    for (int n = 1; n <= 12; ++n) expected += "line7" + std::to_string(n) + ".raw\r\n";
    EXPECT_EQ(folder.read("line7.log"), expected);
    EXPECT_TRUE(folder.exists("line712.bin"));
    EXPECT_TRUE(folder.exists("line710.raw"));
}

// The longer catalog is named with its first line left out; with no pair converted the previous
// export list stays.
TEST_F(CatalogExportTest, AnEmptyCatalogIsDoneAtOnceWithAWarningAndKeepsThePreviousExportList) {
    struct Case {
        int positions, depths;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {0, 2, "The depth catalog lists more files than the position catalog; not converted from line 1: d1.csv"},
        {2, 0, "The position catalog lists more files than the depth catalog; not converted from line 1: p1.csv"},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        writePair(1);
        writePair(2);
        writeCatalogs(c.positions, c.depths);
        folder.write("line7.log", "previous list\r\n");

        EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

        EXPECT_EQ(run.statusLine(), "Done");
        EXPECT_EQ(run.report.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning});
        EXPECT_EQ(folder.read("line7.log"), "previous list\r\n");
        EXPECT_FALSE(folder.exists("line71.bin"));
        EXPECT_TRUE(run.report.writtenFiles.empty());
    }
}

TEST_F(CatalogExportTest, CrLfCatalogsAndALastLineWithoutLineFeedAreRead) {
    for (int n = 1; n <= 2; ++n) writePair(n);
    folder.write("pos.log", "p1.csv\r\np2.csv");
    folder.write("dpt.log", "d1.csv\r\nd2.csv\r\n");

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\n");
}

TEST_F(CatalogExportTest, NamesOfBothCatalogsAreRelativeToThePositionCatalogsFolder) {
    fs::create_directory(folder.root() / "depths");
    writePair(1);
    folder.write("pos.log", "p1.csv\n");
    folder.write("depths/dpt.log", "d1.csv\n");
    run.request.depthInput = folder.path("depths/dpt.log");

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

    EXPECT_TRUE(folder.exists("line71.bin"));
}

TEST_F(CatalogExportTest, AFailingDepthConversionStopsTheRunAndKeepsEarlierPairs) {
    writePair(1);
    writePair(2, /*depthLines=*/1);  // too few records for an epoch
    writePair(3);
    writeCatalogs(3, 3);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Failed);

    EXPECT_EQ(run.statusLine(), "Create Bin File Error " + folder.path("d2.csv"));
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
    EXPECT_TRUE(folder.exists("line71.bin"));
    EXPECT_FALSE(folder.exists("line72.raw"));
    EXPECT_FALSE(folder.exists("line73.bin"));
}

// The failed pair is one unit: its sounding file converted, but the previous pair's files stay.
TEST_F(CatalogExportTest, AFailingPositionConversionStopsTheRunAndKeepsThePreviousFilesOfItsPair) {
    writePair(1);
    writePair(2);
    folder.write("p2.csv", "header\nno commas here\n");
    writePair(3);
    writeCatalogs(3, 3);
    folder.write("line72.bin", "previous sounding file");
    folder.write("line72.raw", "previous raw survey file");

    EXPECT_EQ(runExport(), ExportReport::Outcome::Failed);

    EXPECT_EQ(run.statusLine(), "Create Raw File Error " + folder.path("p2.csv"));
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\n");
    EXPECT_EQ(folder.read("line72.bin"), "previous sounding file");
    EXPECT_EQ(folder.read("line72.raw"), "previous raw survey file");
    EXPECT_FALSE(folder.exists("line73.bin"));
    // The pairs' outputs come as each pair ends; the report keeps only the export list.
    EXPECT_EQ(run.report.writtenFiles, (std::vector<std::string>{folder.path("line7.log")}));
    ASSERT_EQ(run.pairs.size(), 2u);
    EXPECT_TRUE(run.pairs[0].placed);
    EXPECT_EQ(run.pairs[0].raw, folder.path("line71.raw"));
    EXPECT_EQ(run.pairs[0].status, "Done");
    EXPECT_FALSE(run.pairs[1].placed);
    EXPECT_EQ(run.pairs[1].status, "Raw Output TimeTag Error");
    // Each pair is named with its listed inputs as it starts, before it ends.
    EXPECT_EQ(run.pairEvents,
              (std::vector<std::string>{"start pair 1: p1.csv + d1.csv", "end line71: Done",
                                        "start pair 2: p2.csv + d2.csv", "end line72: Raw Output TimeTag Error"}));
}

TEST_F(CatalogExportTest, AMismatchIsShownAndTheRunGoesOn) {
    writePair(1);
    writePair(2, /*depthLines=*/4, /*positionLines=*/2);
    writePair(3);
    writeCatalogs(3, 3);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

    EXPECT_EQ(run.mismatchTexts(), (std::vector<std::string>{"pos_cnt=1 snd_cnt=2"}));
    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\nline73.raw\r\n");
}

TEST_F(CatalogExportTest, APositionFileWithOneDataLineIsConverted) {
    writePair(1, /*depthLines=*/2, /*positionLines=*/1);
    writePair(2);
    writeCatalogs(2, 2);

    EXPECT_EQ(runExport(), ExportReport::Outcome::Done);

    EXPECT_EQ(folder.read("line7.log"), "line71.raw\r\nline72.raw\r\n");
    EXPECT_EQ(run.mismatchTexts(), (std::vector<std::string>{"pos_cnt=0 snd_cnt=1"}));
}

TEST_F(CatalogExportTest, CatalogsOrExportListThatCannotBeOpened) {
    writePair(1);
    writeCatalogs(1, 1);
    struct Case {
        std::string posdata, dptdata, outdata, status;
    };
    fs::create_directory(folder.root() / "taken.log");
    const std::vector<Case> cases = {
        {folder.path("missing.log"), folder.path("dpt.log"), "line7", "Input Position Log Error"},
        {folder.path("pos.log"), folder.path("missing.log"), "line7", "Input Depth Log Error"},
        {folder.path("pos.log"), folder.path("dpt.log"), "taken", "Output Log Error"},
    };
    for (const Case& c : cases) {
        RecordingExport fresh;
        fresh.request.positionInput = c.posdata;
        fresh.request.depthInput = c.dptdata;
        fresh.request.outputName = c.outdata;
        EXPECT_EQ(fresh.execute().outcome, ExportReport::Outcome::Failed) << c.status;
        EXPECT_EQ(fresh.statusLine(), c.status);
    }
    EXPECT_FALSE(folder.exists("line71.bin"));
    EXPECT_FALSE(folder.exists("taken1.bin"));
}

TEST_F(CatalogExportTest, AnInvalidSettingEndsTheRunAndKeepsThePreviousExportList) {
    writePair(1);
    writeCatalogs(1, 1);
    folder.write("line7.log", "previous list\r\n");
    run.request.settings.draft = "1.5";

    const ExportReport outcome = run.execute();

    EXPECT_EQ(outcome.outcome, ExportReport::Outcome::InvalidSetting);
    EXPECT_EQ(outcome.settingError, "'1.5' is not a valid integer value");
    EXPECT_EQ(outcome.invalidSetting, SettingName::Draft);
    EXPECT_EQ(folder.read("line7.log"), "previous list\r\n");
    EXPECT_FALSE(folder.exists("line71.bin"));
    EXPECT_TRUE(run.statusHistory.empty());
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// Catalogs as people make them: with "ls /data/day12/*_pos.csv > p.log" or "dir /s /b" every line
// is an absolute path, wherever the catalog lies and however it is given. A name is looked for in
// the catalog's folder first, then, when absolute, as it is.
struct ListedNames {
    const char* name;
    std::string inputs;    // the folder (below the test's folder) that holds the pair's files
    std::string catalogs;  // the folder that holds the catalogs and receives the outputs
    bool absolute;         // the lines are the files' absolute paths, else their names
    bool catalogsGivenRelative;
};

void PrintTo(const ListedNames& names, std::ostream* os) {
    *os << names.name;
}

class ListedNamesTest : public TempFolderTest, public ::testing::WithParamInterface<ListedNames> {};

TEST_P(ListedNamesTest, ConvertThePairsTheyName) {
    const ListedNames& c = GetParam();
    fs::create_directories(folder.root() / c.inputs);
    fs::create_directories(folder.root() / c.catalogs);
    const std::string position = folder.write(c.inputs + "/day_pos.csv", testing::PositionFileOfLines(3));
    const std::string depth = folder.write(c.inputs + "/day_dpt.csv", testing::DepthFileOfLines(4));
    const std::string positionLine = c.absolute ? position : "day_pos.csv";
    const std::string depthLine = c.absolute ? depth : "day_dpt.csv";
    RecordingExport run;
    run.request.positionInput = folder.write(c.catalogs + "/p.log", positionLine + "\n");
    run.request.depthInput = folder.write(c.catalogs + "/d.log", depthLine + "\n");
    run.request.outputName = "day";
    // Relative to the test's folder, the working folder meanwhile: a folder elsewhere may lie on
    // another drive, to which no relative name leads.
    std::optional<WorkingFolder> working;
    if (c.catalogsGivenRelative) {
        working.emplace(folder.root());
        run.request.positionInput = Utf8Path(fs::path(c.catalogs) / "p.log");
        run.request.depthInput = Utf8Path(fs::path(c.catalogs) / "d.log");
    }

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done) << run.statusLine();
    working.reset();
    EXPECT_EQ(folder.read(c.catalogs + "/day.log"), "day1.raw\r\n");
    EXPECT_TRUE(folder.exists(c.catalogs + "/day1.bin"));
}

INSTANTIATE_TEST_SUITE_P(Catalogs, ListedNamesTest,
                         ::testing::Values(ListedNames{"NamesInTheCatalogsFolder", "day12", "day12", false, false},
                                           ListedNames{"AbsoluteNamesInTheCatalogsFolder", "day12", "day12", true,
                                                       false},
                                           ListedNames{"AbsoluteNamesGivenRelative", "day12", "day12", true, true},
                                           ListedNames{"AbsoluteNamesElsewhere", "data/day12", "lists", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that begins at the root but names a file below the catalog's folder is taken there,
// before the root is looked at.
TEST_F(CatalogExportTest, NameFromTheRootFoundBelowTheCatalogsFolder) {
    fs::create_directory(folder.root() / "sub");
    folder.write("sub/p1.csv", testing::PositionFileOfLines(3));
    folder.write("sub/d1.csv", testing::DepthFileOfLines(4));
    folder.write("pos.log", "/sub/p1.csv\n");
    folder.write("dpt.log", "/sub/d1.csv\n");
    EXPECT_EQ(runExport(), ExportReport::Outcome::Done) << run.statusLine();
}

}  // namespace
}  // namespace ostrel
