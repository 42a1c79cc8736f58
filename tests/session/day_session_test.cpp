// The export session with a day's survey folder, and the results list that keeps every line of a
// folder or catalog run, as a window sees them without a display.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "session/export_session.h"
#include "support/recording_export.h"
#include "support/recording_window.h"
#include "support/survey_day.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel::session {
namespace {

using namespace std::chrono_literals;
using testing::EventQueue;
using testing::RecordingWindow;
using State = ResultRow::State;

constexpr auto kPatience = 30s;

// Every file below folder and its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[Utf8Path(entry.path().lexically_relative(folder))] = testing::ReadFile(entry.path());
    return files;
}

// A day of three lines in day/: line1 converts, line2's depth file ends six epochs early (a count
// mismatch), line3's depth file holds a line of too few samples; notes.csv is left out. The session
// keeps its records in scratch/.
class DaySessionTest : public testing::TempFolderTest {
protected:
    DaySessionTest() {
        std::filesystem::create_directory(folder.root() / "scratch");
        testing::WriteSurvey(folder, {{"day/line1_pos.csv", 'P', "08:00:00"},
                                      {"day/line1_dpt.csv", 'D', "08:00:00"},
                                      {"day/line2_pos.csv", 'P', "09:00:00"},
                                      {"day/line2_dpt.csv", 'D', "09:00:00", 29},
                                      {"day/line3_pos.csv", 'P', "10:00:00"},
                                      {"day/notes.csv", 'N'}});
        std::string broken = testing::DepthRun("10:00:00", 30);
        broken.insert(broken.find("1,10:10:00,12.5,H,"), "1,10:09:55,12.5,H,333\n");
        folder.write("day/line3_dpt.csv", broken);
        session.emplace(
            window, [this](std::function<void()> call) { queue.post(std::move(call)); }, folder.path("scratch"));
        window.list = &session->results();
    }

    FormFields dayFields(std::string output = "out") const {
        FormFields fields;
        fields.position = folder.path("day");
        fields.output = std::move(output);
        return fields;
    }
    bool runUntilEnded() {
        return queue.runUntil([this] { return window.ended; }, kPatience);
    }
    bool runUntilHeading(const std::string& heading) {
        return queue.runUntil([&] { return session->results().heading() == heading; }, kPatience);
    }
    const std::vector<ResultRow>& rows() const { return session->results().rows(); }
    // A row as the table shows it, cell by cell.
    static std::vector<std::string> Cells(const ResultRow& row) {
        std::vector<std::string> cells;
        for (std::size_t column = 0; column < ResultsList::Columns().size(); ++column)
            cells.emplace_back(ResultsList::Cell(row, column));
        return cells;
    }

    EventQueue queue;
    RecordingWindow window;
    std::optional<ExportSession> session;
};

// The same folder converted by the folder command first and then through the form: the same
// outputs, and the saved report is the command's record. No box interrupts the run; each line's
// row keeps what it came to.
TEST_F(DaySessionTest, FolderRunConvertsThePlanIntoRowsAndSavesTheCommandsReport) {
    const FormFields fields = dayFields();
    testing::RecordingExport command;
    command.report = ExportFolder(FolderRequestOf(fields, folder.path("command.json")), command);
    ASSERT_EQ(command.pairs.size(), 3u);
    const auto outputs = FilesBelow(folder.root() / "day" / "out");
    std::filesystem::remove_all(folder.root() / "day" / "out");

    ASSERT_TRUE(session->start(fields));
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(FilesBelow(folder.root() / "day" / "out"), outputs);
    EXPECT_EQ(window.statuses.back().text, "3 lines: 2 Done, 1 failed; 1 file left out");
    for (const char* box : {"mismatch box", "warnings box"})
        EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), box), 0) << box;
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(Cells(rows()[0]),
              (std::vector<std::string>{"line1", "line1_pos.csv", "line1_dpt.csv", "08:00:00 \u2013 08:30:00", "Done",
                                        "pos_cnt=180 snd_cnt=180", ""}));
    EXPECT_EQ(Cells(rows()[1]),
              (std::vector<std::string>{"line2", "line2_pos.csv", "line2_dpt.csv", "09:00:00 \u2013 09:30:00", "Done",
                                        "pos_cnt=180 snd_cnt=174", "Record Count Missmatch"}));
    EXPECT_EQ(rows()[2].state, State::Failed);
    EXPECT_EQ(rows()[2].result, command.pairs[2].status);
    EXPECT_EQ(rows()[2].detail, command.pairs[2].detail);
    EXPECT_NE(ResultsList::DetailText(rows()[2]).find(command.pairs[2].detail), std::string::npos);
    EXPECT_EQ(rows()[3].state, State::LeftOut);
    EXPECT_EQ(Cells(rows()[3]),
              (std::vector<std::string>{"notes.csv", "", "", "", "neither a position nor a depth file", "", ""}));
    EXPECT_EQ(session->results().heading(),
              "3 lines: 2 Done, 1 failed; 1 file left out; outputs go into " + folder.path("day/out"));

    ASSERT_TRUE(session->canSaveReport());
    std::string detail;
    ASSERT_TRUE(session->saveReport(folder.path("saved.json"), detail)) << detail;
    EXPECT_EQ(folder.read("saved.json"), folder.read("command.json"));
    EXPECT_FALSE(FilesBelow(folder.root() / "scratch").empty());
    session.reset();
    EXPECT_TRUE(FilesBelow(folder.root() / "scratch").empty()) << "the session's record stays behind";
    EXPECT_TRUE(folder.temporaryFiles().empty());
}

// A catalog run still shows its count mismatch box, and the pair's row, there before the box,
// keeps what it said once it is closed.
TEST_F(DaySessionTest, CatalogRunShowsItsMismatchBoxAndThePairsRowKeepsIt) {
    folder.write("p1.csv", testing::PositionFileOfLines(2));
    folder.write("d1.csv", testing::DepthFileOfLines(4));
    folder.write("p2.csv", testing::PositionFileOfLines(3));
    folder.write("d2.csv", testing::DepthFileOfLines(4));
    FormFields fields;
    fields.position = folder.write("pos.log", "p1.csv\np2.csv\n");
    fields.depth = folder.write("dpt.log", "d1.csv\nd2.csv\n");
    fields.output = "line7";
    const std::vector<std::string> mismatched{
        "pair 1", "p1.csv", "d1.csv", "", "Done", "pos_cnt=1 snd_cnt=2", "Record Count Missmatch"};

    ASSERT_TRUE(session->start(fields));
    ASSERT_TRUE(queue.runUntil([this] { return !window.mismatchBoxes.empty(); }, kPatience));
    EXPECT_EQ(window.mismatchBoxes.front().icon, BoxIcon::Warning);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(Cells(rows()[0]), mismatched);
    EXPECT_FALSE(session->canSaveReport());

    session->countMismatchDismissed();
    ASSERT_TRUE(runUntilEnded());

    EXPECT_EQ(window.statuses.back().text, "Done");
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(Cells(rows()[0]), mismatched);
    EXPECT_EQ(Cells(rows()[1]),
              (std::vector<std::string>{"pair 2", "p2.csv", "d2.csv", "", "Done", "pos_cnt=2 snd_cnt=2", ""}));
    EXPECT_TRUE(session->canSaveReport());
}

// The plan shows before Export: its lines with their files below the survey folder and times, the
// files left out with why, and where the outputs go; subfolders on request; fields that name no
// folder clear it.
TEST_F(DaySessionTest, PlanShowsTheLinesTheFilesLeftOutAndWhereTheOutputsGo) {
    testing::WriteSurvey(folder,
                         {{"day/sub/line4_pos.csv", 'P', "11:00:00"}, {"day/sub/line4_dpt.csv", 'D', "11:00:00"}});
    session->planDay(dayFields(""));
    ASSERT_TRUE(runUntilHeading("3 lines planned; 1 file left out; outputs go into " + folder.path("day")));
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(Cells(rows()[2]), (std::vector<std::string>{"line3", "line3_pos.csv", "line3_dpt.csv",
                                                          "10:00:00 \u2013 10:30:00", "Planned", "", ""}));
    EXPECT_EQ(rows()[3].result, "neither a position nor a depth file");
    EXPECT_FALSE(session->canSaveReport());

    FormFields withSubfolders = dayFields();
    withSubfolders.includeSubfolders = true;
    session->planDay(withSubfolders);
    ASSERT_TRUE(runUntilHeading("4 lines planned; 1 file left out; outputs go into " + folder.path("day/out")));
    EXPECT_EQ(Cells(rows()[3]).at(1), JoinPath("sub", "line4_pos.csv"));

    FormFields pair = dayFields();
    pair.depth = folder.path("day/line1_dpt.csv");
    session->planDay(pair);
    ASSERT_TRUE(queue.runUntil([this] { return session->results().empty(); }, kPatience));
    EXPECT_EQ(session->results().heading(), "");
}

// Only the plan asked for last shows, also when an older one arrives first; none shows while an
// export runs.
TEST_F(DaySessionTest, ANewerPlanSupersedesAnOlderOneAndAnExportKeepsItsOwnRows) {
    session->planDay(dayFields("older"));
    ASSERT_TRUE(queue.waitUntilPosted(kPatience));
    session->planDay(dayFields("newer"));
    ASSERT_TRUE(runUntilHeading("3 lines planned; 1 file left out; outputs go into " + folder.path("day/newer")));

    ASSERT_TRUE(session->start(dayFields("newer")));
    session->planDay(dayFields("during"));
    ASSERT_TRUE(runUntilEnded());
    queue.runUntil([] { return false; }, 0ms);

    for (const std::string& heading : window.headings) {
        EXPECT_EQ(heading.find("older"), std::string::npos) << heading;
        EXPECT_EQ(heading.find("during"), std::string::npos) << heading;
    }
    EXPECT_EQ(rows().front().result, "Done");
}

}  // namespace
}  // namespace ostrel::session
