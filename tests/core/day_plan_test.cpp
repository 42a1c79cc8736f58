/*
 * Writes small survey folders, has them planned, and compares which position file was paired with
 * which depth file. In the table of cases, WriteSurvey makes the files, Plan runs the planner over
 * the folder, and PlanText turns the result into lines of text that are compared in order.
 * Separate tests look straight at the plan for what that text leaves out, namely time spans, a
 * folder that cannot be read and a stop. Line names are tested on their own, without files. Each
 * test that needs files has its own temporary folder.
 */
#include "pairing/day_plan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/survey_day.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

using testing::DepthRun;
using testing::PositionRun;
using testing::SecondOf;
using testing::SurveyFileSpec;
using testing::TempFolder;
using testing::WriteSurvey;

// The planner is given this same text as its folder, and Below counts on the plan's paths starting
// with it.
std::string SurveyFolder(const TempFolder& folder) {
    return Utf8Path(folder.root());
}

// Works on its own copy of the path, so the plan is left as it was; it lets one table serve
// systems that separate folders with a backslash.
std::string WithSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// A path of the plan as the table writes it: below the survey folder, with "/".
std::string Below(const TempFolder& folder, const std::string& path) {
    // Cuts off the folder's path and the one separator after it: with the folder "/tmp/x",
    // "/tmp/x/b/a.csv" is cut at 7 and gives "b/a.csv". The path has to lie below the folder, as
    // nothing here checks that it does.
    return WithSlashes(path.substr(SurveyFolder(folder).size() + 1));
}

// The plan as the table writes it: "sub/line: pos + dpt" for each line, in its order, with
// " by name" for a line paired by its name alone; then "out file: reason" for each file left out.
std::vector<std::string> PlanText(const TempFolder& folder, const DayPlan& plan) {
    std::vector<std::string> text;
    for (const PlannedLine& line : plan.lines) {
        // A line at the top of the survey folder has an empty subfolder and gets no "/", giving
        // "line1"; one in "boat_b/deeper" gives "boat_b/deeper/line2".
        const std::string subfolder = line.subfolder.empty() ? "" : WithSlashes(line.subfolder) + "/";
        text.push_back(subfolder + line.line + ": " + Below(folder, line.position) + " + " + Below(folder, line.depth) +
                       (line.pairedByNameAlone ? " by name" : ""));
    }
    // Files left out come after the lines, so the text shows the order within each of the two
    // lists but not between them.
    for (const LeftOutFile& file : plan.leftOut) text.push_back("out " + Below(folder, file.path) + ": " + file.reason);
    return text;
}

// Lets the planning run to its end, for the tests that are not about stopping.
struct NoStop : StopRequest {
    bool stopRequested() const override { return false; }
};

DayPlanning Plan(const TempFolder& folder, bool recursive = false) {
    return PlanSurveyDay({SurveyFolder(folder), recursive}, NoStop());
}

// One folder and the plan expected of it. For example, in TheSameNameWinsOverALargerOverlap
// boat2_pos.csv shares 60 minutes with boat1_dpt.csv but only 20 with boat2_dpt.csv, and is still
// paired with the latter because the line name is the same.
struct PairingCase {
    const char* name;
    // Not in the order of the plan: NamesThatMatch lists the files of line2 first, yet expects
    // line1 first.
    std::vector<SurveyFileSpec> files;
    bool recursive;
    // Compared as a whole and in order. Midnight, for instance, expects the line that starts at
    // 23:50 before the one at 00:30, which neither name order nor the bare time of day would give.
    std::vector<std::string> plan;
};

class PairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairingTest, PlansTheFolder) {
    const TempFolder folder;
    WriteSurvey(folder, GetParam().files);
    const DayPlanning planning = Plan(folder, GetParam().recursive);
    // Compared with an empty text rather than tested for being empty, so that a failing case
    // prints the planner's reason.
    EXPECT_EQ(planning.failure, "");
    EXPECT_FALSE(planning.stopped);
    EXPECT_EQ(PlanText(folder, planning.plan), GetParam().plan);
}

// A table, laid out by hand.
// clang-format off
const PairingCase kPairingCases[] = {
    {"NamesThatMatch",
     {{"line2_pos.csv", 'P', "09:00:00"}, {"line2_dpt.csv", 'D', "09:00:00"}, {"line1_pos.csv", 'P'},
      {"line1_dpt.csv", 'D'}},
     false,
     {"line1: line1_pos.csv + line1_dpt.csv", "line2: line2_pos.csv + line2_dpt.csv"}},
    {"NamesThatDoNotMatchButTimesDo",
     {{"run14_nav.csv", 'P'}, {"sounder_0800.csv", 'D'}},
     false,
     {"run14: run14_nav.csv + sounder_0800.csv"}},
    {"SwappedKindWords",
     {{"line1_dpt.csv", 'P'}, {"line1_pos.csv", 'D'}},
     false,
     {"line1: line1_dpt.csv + line1_pos.csv"}},
    {"ADepthFileOfAnotherHour",
     {{"line1_pos.csv", 'P'}, {"line1_dpt.csv", 'D'}, {"line2_pos.csv", 'P', "09:00:00"},
      {"line2_dpt.csv", 'D', "11:00:00"}},
     false,
     {"line1: line1_pos.csv + line1_dpt.csv", "line2: line2_pos.csv + line2_dpt.csv by name"}},
    {"PairedByNameAlone",
     {{"line5-nav.csv", 'P', "14:00:00"}, {"line5-snd.csv", 'D', "16:00:00"}},
     false,
     {"line5: line5-nav.csv + line5-snd.csv by name"}},
    {"NameAloneNeedsExactlyOneDepthFileOfTheName",
     {{"line5_pos.csv", 'P', "14:00:00"}, {"line5_dpt.csv", 'D', "16:00:00"}, {"line5.depth.csv", 'D', "17:00:00"}},
     false,
     {"out line5.depth.csv: no position file overlaps its times",
      "out line5_dpt.csv: no position file overlaps its times",
      "out line5_pos.csv: no depth file overlaps its times or has its line name"}},
    {"AnOrphan",
     {{"line1_pos.csv", 'P'}, {"line1_dpt.csv", 'D'}, {"line2_pos.csv", 'P', "10:00:00"}},
     false,
     {"line1: line1_pos.csv + line1_dpt.csv",
      "out line2_pos.csv: no depth file overlaps its times or has its line name"}},
    {"AThirdFileOverlapping",
     {{"line1_pos.csv", 'P'}, {"line1_dpt.csv", 'D'}, {"line2_dpt.csv", 'D', "08:20:00"}},
     false,
     {"line1: line1_pos.csv + line1_dpt.csv",
      "out line2_dpt.csv: the position files that overlap its times are paired with other depth files"}},
    {"TheLargestOverlapWinsWithoutAName",
     {{"a.csv", 'P'}, {"b.csv", 'D', "07:50:00", 20}, {"c.csv", 'D', "08:05:00"}},
     false,
     {"a: a.csv + c.csv",
      "out b.csv: the position files that overlap its times are paired with other depth files"}},
    {"TheSameNameWinsOverALargerOverlap",
     {{"boat1_pos.csv", 'P', "08:00:00", 60}, {"boat2_pos.csv", 'P', "08:00:00", 60},
      {"boat2_dpt.csv", 'D', "08:00:00", 20}, {"boat1_dpt.csv", 'D', "08:00:00", 60}},
     false,
     {"boat1: boat1_pos.csv + boat1_dpt.csv", "boat2: boat2_pos.csv + boat2_dpt.csv"}},
    {"AClaimLostTakesTheNextCandidate",
     {{"a.csv", 'P'}, {"b.csv", 'P', "08:20:00"}, {"c.csv", 'D'}, {"d.csv", 'D', "08:45:00"}},
     false,
     {"a: a.csv + c.csv", "b: b.csv + d.csv"}},
    {"AClaimLostIsLeftOutNamingTheWinner",
     {{"b.csv", 'P', "08:10:00"}, {"a.csv", 'P'}, {"c.csv", 'D'}},
     false,
     {"a: a.csv + c.csv", "out b.csv: its depth file c.csv is paired with a.csv"}},
    {"AFileOfNeitherKind",
     {{"line1_pos.csv", 'P'}, {"line1_dpt.CSV", 'D'}, {"notes.csv", 'N'}, {"readme.txt", 'N'}},
     false,
     {"line1: line1_pos.csv + line1_dpt.CSV", "out notes.csv: neither a position nor a depth file"}},
    {"Midnight",
     {{"early_pos.csv", 'P', "00:30:00"}, {"early_dpt.csv", 'D', "00:30:00"}, {"night_pos.csv", 'P', "23:50:00"},
      {"night_dpt.csv", 'D', "00:00:00", 20}},
     false,
     {"night: night_pos.csv + night_dpt.csv", "early: early_pos.csv + early_dpt.csv"}},
    {"SubfoldersOnlyWhenRecursive",
     {{"line1_pos.csv", 'P'}, {"b/line1_dpt.csv", 'D'}},
     false,
     {"out line1_pos.csv: no depth file overlaps its times or has its line name"}},
    {"RecursiveNameClashes",
     {{"boat_a/line1_pos.csv", 'P'}, {"boat_a/line1_dpt.csv", 'D'}, {"boat_b/line1_pos.csv", 'P'},
      {"boat_b/line1_dpt.csv", 'D'}, {"boat_b/deeper/line2_pos.csv", 'P', "09:00:00"},
      {"line2_dpt.csv", 'D', "09:00:00"}},
     true,
     {"boat_a/line1: boat_a/line1_pos.csv + boat_a/line1_dpt.csv",
      "boat_b/line1: boat_b/line1_pos.csv + boat_b/line1_dpt.csv",
      "boat_b/deeper/line2: boat_b/deeper/line2_pos.csv + line2_dpt.csv"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, PairingTest, ::testing::ValuesIn(kPairingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayPlanTest, ARunPastMidnightIsOneSpan) {
    const TempFolder folder;
    WriteSurvey(folder, {{"night_pos.csv", 'P', "23:50:00"}, {"night_dpt.csv", 'D', "23:50:00"}});
    const DayPlan plan = Plan(folder).plan;
    ASSERT_EQ(plan.lines.size(), 1u);
    // Spans are in milliseconds of the day: 23:50:00 is second 85 800, so the first time is 85 800
    // 000.
    EXPECT_EQ(plan.lines[0].positionSpan.first, SecondOf("23:50:00") * 1000);
    // After midnight the count goes on past 24 hours instead of starting again: 00:20:00 becomes
    // 86 400 + 1 200 = 87 600 seconds. The last time thus stays above the first, as comparing
    // spans for overlap requires.
    EXPECT_EQ(plan.lines[0].positionSpan.last, (24 * 3600 + SecondOf("00:20:00")) * 1000);
    // The depth run that is written ends ten seconds before the position run, so the two ends
    // differ.
    EXPECT_EQ(plan.lines[0].depthSpan.last, (24 * 3600 + SecondOf("00:19:50")) * 1000);
}

// The last time is that of the last whole data line, read back from the end past a damaged end.
TEST(DayPlanTest, TheSpanEndsAtTheLastDataLine) {
    const TempFolder folder;
    // The whole run is followed by an empty line and a row that breaks off without a line end;
    // neither may move the end of the span from 08:30:00.
    folder.write("line1_pos.csv", PositionRun("08:00:00", 30) + "\n\n5432109.87,512345.67,12.34");
    // The added row has a readable time but only three characters of samples, so it is not a whole
    // data line. If it counted, the depth span would end at 08:30:00 instead of 08:29:50.
    folder.write("line1_dpt.csv", DepthRun("08:00:00", 30) + "1,08:30:00,12.5,H,333\r\n");
    const DayPlan plan = Plan(folder).plan;
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].positionSpan.last, SecondOf("08:30:00") * 1000);
    EXPECT_EQ(plan.lines[0].depthSpan.last, SecondOf("08:29:50") * 1000);
}

TEST(DayPlanTest, AFolderThatCannotBeReadIsNamed) {
    const TempFolder folder;
    // The folder is never created, so reading it has to fail.
    const DayPlanning planning = PlanSurveyDay({folder.path("missing")}, NoStop());
    // Only the part up to the path is looked for, because the reason after it is worded by the
    // system.
    EXPECT_NE(planning.failure.find("cannot read the folder \"" + folder.path("missing") + "\": "), std::string::npos)
        << planning.failure;
}

TEST(DayPlanTest, AStopEndsThePlanning) {
    // Asks for the stop from the very first question on.
    struct Stop : StopRequest {
        bool stopRequested() const override { return true; }
    };
    const TempFolder folder;
    // A pair that would be planned without the stop, so the empty plan below comes from the stop
    // and not from an empty folder.
    WriteSurvey(folder, {{"line1_pos.csv", 'P'}, {"line1_dpt.csv", 'D'}});
    const DayPlanning planning = PlanSurveyDay({SurveyFolder(folder)}, Stop());
    EXPECT_TRUE(planning.stopped);
    EXPECT_TRUE(planning.plan.lines.empty());
}

// Only the files given are planned, in name order as a folder's, whatever order they come in.
TEST(DayPlanTest, GivenFilesArePlannedAsAFoldersFiles) {
    const TempFolder folder;
    WriteSurvey(folder,
                {{"line1_pos.csv", 'P'}, {"line1_dpt.csv", 'D'}, {"line2_pos.csv", 'P'}, {"line2_dpt.csv", 'D'}});
    // The names are relative to the folder, and line1_dpt.csv is left out although it exists. Both
    // position files then compete for line2_dpt.csv: line2_pos.csv has its line name and wins, and
    // line1_pos.csv is left out with the winner named.
    const DayPlanning planning =
        PlanSurveyFiles(SurveyFolder(folder), {"line2_dpt.csv", "line1_pos.csv", "line2_pos.csv"}, NoStop());
    EXPECT_FALSE(planning.stopped);
    EXPECT_EQ(
        PlanText(folder, planning.plan),
        (std::vector<std::string>{"line2: line2_pos.csv + line2_dpt.csv",
                                  "out line1_pos.csv: its depth file line2_dpt.csv is paired with line2_pos.csv"}));
}

// A file name or path, and the line name expected from it.
struct LineNameCase {
    const char* file;
    const char* line;
};

class LineNameTest : public ::testing::TestWithParam<LineNameCase> {};

TEST_P(LineNameTest, DropsTheKindWords) {
    // The folder and the extension go, and so do kind words in upper or lower case:
    // "run/POS-line7.CSV" gives "line7".
    EXPECT_EQ(LineNameOf(GetParam().file), GetParam().line);
}

// A kind word counts only when it stands alone between separators, so "positions_line7" is kept
// whole. One separator goes with each word dropped: "0014_nav_0312" becomes "0014_0312", and
// "line7__snd" keeps one of its two underscores. "position.csv" keeps its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineNameTest,
    ::testing::Values(LineNameCase{"line7_pos.csv", "line7"}, LineNameCase{"line7_dpt.csv", "line7"},
                      LineNameCase{"0014_nav_0312.csv", "0014_0312"}, LineNameCase{"run/POS-line7.CSV", "line7"},
                      LineNameCase{"line7 Depth.csv", "line7"}, LineNameCase{"line7.sounding.csv", "line7"},
                      LineNameCase{"pos_nav_line7.csv", "line7"}, LineNameCase{"a_pos_nav_b.csv", "a_b"},
                      LineNameCase{"line7__snd.csv", "line7_"}, LineNameCase{"position.csv", "position"},
                      LineNameCase{"positions_line7.csv", "positions_line7"}, LineNameCase{"line7.csv", "line7"},
                      LineNameCase{"line7", "line7"}));

}  // namespace
}  // namespace ostrel
