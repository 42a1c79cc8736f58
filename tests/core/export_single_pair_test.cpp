/*
 * Runs the export over pairs of small position and depth files in a temporary folder and checks
 * everything a run leaves behind: outcome, status texts, stored counts, mismatch boxes, warnings
 * and the files on disk. The fixture holds one request that the tests change, then the input files
 * are written to the paths in that request, then the export is executed, so paths have to be set
 * before the files are written. Record checks read the finished .bin file back as bytes and load
 * 16-bit values at fixed offsets. The tables of cases run either in a loop within one test, where
 * leftovers of the previous round have to be cleared or overwritten, or as parameterized tests
 * with a fresh fixture for each case.
 */
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "sounding/sounding_record.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::RecordingExport;
using testing::TempFolderTest;
using testing::WorkingFolder;

// ---------------------------------------------------------------------------------------------
// Building a survey run

std::int16_t ScaleWidthOfRecord(const std::string& sounding, std::size_t record) {
    return sounding::LoadInt16(reinterpret_cast<const unsigned char*>(sounding.data()) +
                               record * sounding::kRecordSize + sounding::kScaleWidthOffset);
}

// ---------------------------------------------------------------------------------------------

// A position file in run/, a depth file in depth/, outputs named line7.
class ExportTest : public TempFolderTest {
protected:
    // The two inputs lie in different folders on purpose: an output written beside the depth file
    // instead of the position file would then show in the file list. Only paths are set here; no
    // input exists until a test writes it.
    ExportTest() {
        fs::create_directory(folder.root() / "run");
        fs::create_directory(folder.root() / "depth");
        run.request.positionInput = folder.path("run/pos.csv");
        run.request.depthInput = folder.path("depth/dep.csv");
        run.request.outputName = "line7";
    }

    // Writes to whatever paths the request holds at the time of the call, so a test that changes
    // positionInput or depthInput does so first. The line counts decide the pair's counts: every
    // two depth lines count as one, and position lines count one less than their number, so 4
    // depth lines and 3 position lines give 2 and 2, which is a pair without a mismatch.
    void writeInputs(int depthLines, int positionLines, const std::string& scale = "20") {
        testing::WriteFile(run.request.positionInput, testing::PositionFileOfLines(positionLines, "\n", scale));
        testing::WriteFile(run.request.depthInput, testing::DepthFileOfLines(depthLines));
    }

    // Every file below the temporary folder, relative to it.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.root()))
            if (!entry.is_directory()) names.insert(fs::relative(entry.path(), folder.root()).generic_string());
        // The names use forward slashes on every platform because of generic_string(), so expected
        // sets can be written once. Folders are left out, and an empty folder therefore does not
        // show.
        return names;
    }

    // Looks at the extension in lower case as the export writes it. std::filesystem gives a name
    // such as ".raw" no extension at all, so outputs that consist of their ending only are not
    // found by this check.
    bool anySurveyOutput() const {
        const std::set<std::string> all = files();
        return std::any_of(all.begin(), all.end(), [](const std::string& name) {
            const std::string extension = fs::path(name).extension().string();
            return extension == ".raw" || extension == ".bin";
        });
    }

    // Collects what a run reports (status history, mismatch boxes, last report) besides carrying
    // the request. The status history keeps growing over several runs, which is why loops that
    // compare or read it clear it first.
    RecordingExport run;
};

// Follows one good pair through all its results. The position input ends in upper-case .CSV, and
// the scale of 20.7 has to arrive as 20, so the fraction is cut off and not rounded to 21.
TEST_F(ExportTest, PairOfCsvFilesIsConvertedBesideThePositionFile) {
    // Set before writeInputs, so that the file is created under the upper-case name that the final
    // file list expects.
    run.request.positionInput = folder.path("run/pos.CSV");
    writeInputs(4, 3, "20.7");

    const ExportReport outcome = run.execute(ExportSinglePair);

    EXPECT_EQ(outcome.outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(run.statusLine(), "Done");
    EXPECT_TRUE(run.mismatches.empty());
    // 4 depth lines make 4 sounding records but a count of 2, as two records belong to one count;
    // 3 position lines make a count of 2.
    EXPECT_EQ(run.report.lastCounts.depth, 2);
    EXPECT_EQ(run.report.lastCounts.position, 2);
    EXPECT_EQ(files(), (std::set<std::string>{"run/pos.CSV", "run/line7.raw", "run/line7.bin", "depth/dep.csv"}));

    const std::string sounding = folder.read("run/line7.bin");
    // An assertion that stops the test, since the loop below would otherwise read past the end of
    // a short file.
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    for (std::size_t record = 0; record < 4; ++record)
        EXPECT_EQ(ScaleWidthOfRecord(sounding, record), 20) << "record " << record;
    // The first 11 characters are the whole first line including its CR LF, and the number in it
    // equals the position count of 2.
    EXPECT_EQ(folder.read("run/line7.raw").substr(0, 11), "FTP NEW 2\r\n");
}

// The ending is compared without regard to case, and each file may have its own mixture. In the
// last pair the ending is the whole file name, which std::filesystem would not call an extension;
// it still counts as CSV.
TEST_F(ExportTest, ExportTakesTwoCsvFilesOfAnyCaseAsAPair) {
    for (const auto& [position, depth] : std::vector<std::pair<std::string, std::string>>{
             {"run/pos.csv", "depth/dep.CSV"}, {"run/pos.Csv", "depth/dep.cSV"}, {"run/.csv", "depth/.csv"}}) {
        SCOPED_TRACE(position + " " + depth);
        run.request.positionInput = folder.path(position);
        run.request.depthInput = folder.path(depth);
        // Without clearing, a "Done" of the previous round could stand in for a status that this
        // round never showed.
        run.statusHistory.clear();
        writeInputs(4, 3);

        EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
        EXPECT_EQ(run.statusLine(), "Done");
        EXPECT_TRUE(folder.exists("run/line7.raw"));
        EXPECT_TRUE(folder.exists("run/line7.bin"));
        // The outputs have the same names in every round, so they are removed; otherwise the
        // existence checks of the next round would pass on old files.
        fs::remove(folder.root() / "run/line7.raw");
        fs::remove(folder.root() / "run/line7.bin");
    }
}

// Both inputs need the same accepted ending. The cases cover one CSV with one log file, no ending,
// an ending followed by another one, two equal endings of a different kind, and ".csv" in the
// folder name, which does not count for the file in it.
TEST_F(ExportTest, InputsThatAreNotTwoCsvOrTwoLogFilesAreAFormatError) {
    for (const auto& [position, depth] :
         std::vector<std::pair<std::string, std::string>>{{"run/pos.log", "depth/dep.csv"},
                                                          {"run/pos.csv", "depth/dep.log"},
                                                          {"run/pos", "depth/dep"},
                                                          {"run/pos.csv", "depth/dep"},
                                                          {"run/pos.csv.bak", "depth/dep.csv"},
                                                          {"run/pos.txt", "depth/dep.txt"},
                                                          {"run.csv/pos", "depth.csv/dep"}}) {
        SCOPED_TRACE(position + " " + depth);
        run.request.positionInput = folder.path(position);
        run.request.depthInput = folder.path(depth);
        // "1.5" alone would end a run as InvalidSetting, so an outcome of Failed shows which check
        // came first.
        run.request.settings.draft = "1.5";  // the format is judged before any setting is read
        run.statusHistory.clear();
        // The last case names folders that the fixture did not create; for the others these calls
        // find the folder already there and do nothing.
        fs::create_directories(fs::path(run.request.positionInput).parent_path());
        fs::create_directories(fs::path(run.request.depthInput).parent_path());
        // 4 depth lines and 2 position lines would give counts of 2 and 1, so a conversion started
        // in spite of the format would also show itself through a mismatch box.
        writeInputs(4, 2);
        // Taken after the inputs are written, so the later comparison sees only what the run
        // itself added or removed.
        const std::set<std::string> before = files();

        EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Failed);
        // The whole history is compared, so the error has to be the only status shown, with no
        // progress text before it.
        EXPECT_EQ(run.statusHistory, (std::vector<std::string>{"Input Data Format Error"}));
        EXPECT_TRUE(run.mismatches.empty());
        EXPECT_EQ(files(), before);
    }
}

// Two catalogs are not taken for a single pair: they are read as catalogs, whose names are found
// beside the position catalog, so the first pair's depth file, which does not exist there, is the
// one the export fails on, and it writes nothing.
TEST_F(ExportTest, TwoLogFilesAreNotASinglePair) {
    // Neither listed file exists. The message naming the depth file therefore also proves that the
    // depth file of a pair is opened before its position file.
    run.request.positionInput = folder.write("run/pos.log", "missing-pos.csv\n");
    run.request.depthInput = folder.write("depth/dep.LOG", "missing-dep.csv\n");
    const std::set<std::string> before = files();

    const ExportReport outcome = run.execute();

    EXPECT_EQ(outcome.outcome, ExportReport::Outcome::Failed);
    // The depth catalog lies in depth/, yet the path in the message is in run/, because names are
    // looked up beside the position catalog.
    EXPECT_EQ(run.statusLine(), "Create Bin File Error " + folder.path("run/missing-dep.csv"));
    const std::string where = "pair 1: missing-pos.csv and missing-dep.csv: cannot open depth file \"" +
                              folder.path("run/missing-dep.csv") + "\": ";
    // Only the part before the system's own error text is compared here, since that text differs
    // between platforms; its exact wording is checked on Linux alone.
    EXPECT_EQ(outcome.detail.substr(0, where.size()), where);
#ifdef __linux__
    EXPECT_EQ(outcome.detail, where + "No such file or directory");
#endif
    // A pair that fails on opening its depth file stores nothing, so the counts are still those of
    // a newly made PairCounts.
    EXPECT_EQ(run.report.lastCounts, PairCounts{});
    EXPECT_TRUE(run.mismatches.empty());
    EXPECT_EQ(files(), before);
}

// The counts of a pair: both are stored after a success; a failed depth conversion stores none
// and skips the position conversion; a failed position conversion stores the depth count. Counts
// that differ are shown in one message box, equal counts in none.
struct CountCase {
    // Becomes part of the test's name, so it has to be unique within the table and may hold only
    // characters that GoogleTest accepts there: letters and digits.
    const char* name;
    std::string depthFile;
    std::string positionFile;
    ExportReport::Outcome outcome;
    std::string status;
    int positionCount;
    int depthCount;
    std::vector<std::string> messages;
    bool rawSurveyFile;  // whether run/line7.raw is there afterwards
};

// GoogleTest finds the function by the type of its argument, so it has to stay in the same
// namespace as CountCase. Without it a failing test would print the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class ExportCounts : public ExportTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ExportCounts, AreStoredAndComparedAfterThePair) {
    const CountCase& c = GetParam();
    // The files are written directly, not through writeInputs, because some rows append a broken
    // line to a generated file.
    testing::WriteFile(run.request.positionInput, c.positionFile);
    testing::WriteFile(run.request.depthInput, c.depthFile);

    EXPECT_EQ(run.execute().outcome, c.outcome);
    EXPECT_EQ(run.statusLine(), c.status);
    EXPECT_EQ(run.report.lastCounts.position, c.positionCount);
    EXPECT_EQ(run.report.lastCounts.depth, c.depthCount);
    EXPECT_EQ(run.mismatchTexts(), c.messages);
    // The .raw file tells whether the position conversion finished. It is absent both when that
    // conversion was skipped and when it failed part of the way.
    EXPECT_EQ(folder.exists("run/line7.raw"), c.rawSurveyFile);
}

using testing::DepthFileOfLines;
using testing::PositionFileOfLines;
constexpr auto kDone = ExportReport::Outcome::Done;
constexpr auto kFailed = ExportReport::Outcome::Failed;

// The arithmetic of the rows: 240 depth lines count as 120, and 120 position lines as 119, so the
// pair is done but differs; one more position line makes both 120. A position file with its header
// only gives 0 - 1 = -1, which is stored and shown as it is. In the last row 10 depth lines have
// already given 5 when the short position line fails, so the position count stays 0 and the
// mismatch box appears although the run failed.
INSTANTIATE_TEST_SUITE_P(Pairs, ExportCounts,
                         ::testing::Values(CountCase{"DifferentCountsAreShownInAMessageBoxAfterDone",
                                                     DepthFileOfLines(240),
                                                     PositionFileOfLines(120),
                                                     kDone,
                                                     "Done",
                                                     119,
                                                     120,
                                                     {"pos_cnt=119 snd_cnt=120"},
                                                     true},
                                           CountCase{"EqualCountsShowNoMessageBox",
                                                     DepthFileOfLines(240),
                                                     PositionFileOfLines(121),
                                                     kDone,
                                                     "Done",
                                                     120,
                                                     120,
                                                     {},
                                                     true},
                                           CountCase{"PositionFileWithoutDataLinesIsDoneWithCountMinusOne",
                                                     DepthFileOfLines(2),
                                                     PositionFileOfLines(0),
                                                     kDone,
                                                     "Done",
                                                     -1,
                                                     1,
                                                     {"pos_cnt=-1 snd_cnt=1"},
                                                     true},
                                           CountCase{"PositionFileWithOneDataLineIsDoneWithCountZero",
                                                     DepthFileOfLines(2),
                                                     PositionFileOfLines(1),
                                                     kDone,
                                                     "Done",
                                                     0,
                                                     1,
                                                     {"pos_cnt=0 snd_cnt=1"},
                                                     true},
                                           CountCase{"DepthReadErrorSkipsThePositionConversion",
                                                     DepthFileOfLines(2) + "D,10:31:00,12.5\n",
                                                     PositionFileOfLines(3),
                                                     kFailed,
                                                     "Bin Read Error",
                                                     0,
                                                     0,
                                                     {},
                                                     false},
                                           CountCase{"DepthFileWithoutDataSkipsThePositionConversion",
                                                     DepthFileOfLines(1),
                                                     PositionFileOfLines(3),
                                                     kFailed,
                                                     "Bin No Data Error",
                                                     0,
                                                     0,
                                                     {},
                                                     false},
                                           CountCase{
                                               "FailedPositionConversionLeavesItsMessageAndTheCountsDiffer",
                                               DepthFileOfLines(10),
                                               PositionFileOfLines(2) + "5432109.87,512345.67,12.34,12.49,10:31:00\n",
                                               kFailed,
                                               "Raw Output TimeTag Error",
                                               0,
                                               5,
                                               {"pos_cnt=0 snd_cnt=5"},
                                               false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the scales typed, the position file's scale of 40000, too large for a signed 16-bit field,
// must neither stop the export nor reach a record. The typed values differ from each other (25 and
// 40), so scale width and end of scale written to each other's place would be noticed.
TEST_F(ExportTest, FixedScalesGoIntoEveryRecordAndTheFileScalesAreIgnored) {
    run.request.settings.scalesFromPositionFile = false;
    run.request.settings.scaleWidth = "25";
    run.request.settings.endOfScale = "40";
    writeInputs(4, 3, "40000");

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(run.statusLine(), "Done");
    const std::string sounding = folder.read("run/line7.bin");
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    for (std::size_t record = 0; record < 4; ++record) {
        EXPECT_EQ(ScaleWidthOfRecord(sounding, record), 25);
        // Reads the end of scale in the way ScaleWidthOfRecord reads the scale width, with the
        // other offset within the record.
        EXPECT_EQ(sounding::LoadInt16(reinterpret_cast<const unsigned char*>(sounding.data()) +
                                      record * sounding::kRecordSize + sounding::kEndOfScaleOffset),
                  40);
    }
}

// The outputs are named by putting the ending straight after the output name, and an empty name is
// accepted, not reported as an error.
TEST_F(ExportTest, EmptyOutputNameGivesFilesNamedByTheirEndingOnly) {
    run.request.outputName = "";
    writeInputs(4, 3);

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
    EXPECT_TRUE(folder.exists("run/.raw"));
    EXPECT_TRUE(folder.exists("run/.bin"));
}

TEST_F(ExportTest, PositionPathWithoutFolderPutsTheOutputsInTheWorkingFolder) {
    // Has to come before the path is shortened and the working folder changed, as it writes to the
    // full path that the fixture put into the request.
    writeInputs(4, 3);
    // Needs a name: an unnamed object would be destroyed at the end of its own statement, before
    // the export runs. The results are then looked up by full path, which does not depend on the
    // working folder.
    const WorkingFolder inRun(folder.root() / "run");
    run.request.positionInput = "pos.csv";

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(run.statusLine(), "Done");
    EXPECT_TRUE(folder.exists("run/line7.raw"));
    EXPECT_TRUE(folder.exists("run/line7.bin"));
}

// Either text would be rejected if it were read, one as no integer and the other as out of the
// 16-bit range. The export is done all the same, and the records hold 20, the scale that
// writeInputs puts into the file by default.
TEST_F(ExportTest, ScalesReadFromTheFileLeaveTheTypedScalesUnread) {
    run.request.settings.scaleWidth = "not a number";
    run.request.settings.endOfScale = "70000";
    writeInputs(4, 3);

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(ScaleWidthOfRecord(folder.read("run/line7.bin"), 0), 20);
}

// A position line whose field 42 is the given text, or that ends after field 41 without it.
std::string PositionLineWithScale(int epoch, const std::optional<std::string>& scale) {
    if (scale) return testing::PositionLine(epoch, "512345.67", *scale);
    std::string line = testing::PositionLine(epoch);
    return line.substr(0, line.rfind(','));
}

// Scales read from the position file: a line whose field 42 is missing or starts with no number
// gives its epoch 0 m scales, as a field of 0 does, and the pair is still done; the export warns
// of such lines with the file, the first and how many, unless the scales are typed.
TEST_F(ExportTest, ScaleFieldsWithoutANumberAreWarnedOf) {
    const std::optional<std::string> missing;
    // Three position lines serve four sounding records: records 0 and 1 take the scale of the
    // first epoch, records 2 and 3 that of the second. Scales of 20, 30 and 40 thus give 20, 20,
    // 30, 30, and the third line's scale reaches no record.
    struct Case {
        const char* label;
        std::vector<std::optional<std::string>> scales;  // field 42 of position lines 2, 3 and 4
        bool scalesFromFile;
        std::vector<std::int16_t> recordScales;  // of the 4 sounding records
        std::string warned;                      // "" for no warning
    };
    const Case cases[] = {
        {"numbers", {"20", "30", "40"}, true, {20, 20, 30, 30}, ""},
        {"0 is a scale", {"0", "0", "0"}, true, {0, 0, 0, 0}, ""},
        {"blanks, signs and decimals", {" 12", "-3.7", "12.9"}, true, {12, 12, -3, -3}, ""},
        {"text", {"auto", "auto", "auto"}, true, {0, 0, 0, 0}, "3 lines from line 2"},
        {"empty fields", {"", "20", ""}, true, {0, 0, 20, 20}, "2 lines from line 2"},
        {"no field 42", {missing, missing, missing}, true, {0, 0, 0, 0}, "3 lines from line 2"},
        {"text on the last line only", {"20", "20", "x5"}, true, {20, 20, 20, 20}, "1 line from line 4"},
        {"typed scales", {"auto", missing, ""}, false, {10, 10, 10, 10}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string position = testing::PositionHeader();
        for (int epoch = 0; epoch < 3; ++epoch) position += PositionLineWithScale(epoch, c.scales[epoch]) + "\n";
        testing::WriteFile(run.request.positionInput, position);
        testing::WriteFile(run.request.depthInput, testing::DepthFileOfLines(4));
        run.request.settings.scalesFromPositionFile = c.scalesFromFile;

        EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
        EXPECT_EQ(run.statusLine(), "Done");
        const std::string sounding = folder.read("run/line7.bin");
        ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
        for (std::size_t record = 0; record < 4; ++record) {
            EXPECT_EQ(ScaleWidthOfRecord(sounding, record), c.recordScales[record]) << record;
            EXPECT_EQ(sounding::LoadInt16(reinterpret_cast<const unsigned char*>(sounding.data()) +
                                          record * sounding::kRecordSize + sounding::kEndOfScaleOffset),
                      c.recordScales[record])
                << record;
        }
        const std::vector<std::string> warnings =
            c.warned.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{"Scale field missing or unreadable: position file \"" +
                                                        run.request.positionInput + "\": " + c.warned +
                                                        "; their soundings hold 0 m scale width and end of scale"};
        // The whole list is compared after each of several runs on one object, so the warnings of
        // an earlier run must not be carried into the next.
        EXPECT_EQ(run.report.warnings, warnings);
    }
}

// A pair whose counts differ is warned of its missing scales beside its count mismatch box.
TEST_F(ExportTest, MissingScalesAreWarnedOfBesideACountMismatch) {
    // 2 position lines count as 1 and 4 depth lines as 2, which gives the mismatch, and both
    // position lines hold a text as scale, which gives the warning.
    writeInputs(4, 2, "auto");

    EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(run.mismatchTexts(), std::vector<std::string>{"pos_cnt=1 snd_cnt=2"});
    // Stops the test if there is no warning, because the next lines read the first element.
    ASSERT_EQ(run.report.warnings.size(), 1u);
    EXPECT_TRUE(run.report.warnings[0].starts_with("Scale field missing or unreadable: position file \"" +
                                                   run.request.positionInput + "\": 2 lines from line 2;"))
        << run.report.warnings[0];
}

// Settings are read before any file is opened; a bad one stops the export with its message.
struct SettingCase {
    const char* name;
    std::string draft;
    bool scalesFromFile;
    std::string sw;
    std::string eos;
    std::string message;
    SettingName setting;
};

// Same purpose as the function for CountCase: a failing case is shown by its name.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportSetting : public ExportTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(ExportSetting, IsRejectedBeforeAnyFileIsOpened) {
    const SettingCase& c = GetParam();
    run.request.settings.draft = c.draft;
    run.request.settings.scalesFromPositionFile = c.scalesFromFile;
    run.request.settings.scaleWidth = c.sw;
    run.request.settings.endOfScale = c.eos;

    // The second round takes the depth file away. If the export opened files before reading the
    // settings, that round would end as Failed with a file error instead of InvalidSetting.
    for (const bool depthFileExists : {true, false}) {
        SCOPED_TRACE(depthFileExists ? "depth file present" : "depth file missing");
        if (depthFileExists) writeInputs(4, 3);
        else fs::remove(run.request.depthInput);
        const std::set<std::string> before = files();
        const ExportReport& report = run.execute();
        EXPECT_EQ(report.outcome, ExportReport::Outcome::InvalidSetting);
        EXPECT_EQ(report.settingError, c.message);
        EXPECT_EQ(report.invalidSetting, c.setting);
        EXPECT_EQ(report.lastCounts, PairCounts{});
        // A bad setting is reported through the returned report alone, with no status text. The
        // history is not cleared between the two rounds, so the check in the second round covers
        // both.
        EXPECT_TRUE(run.statusHistory.empty());
        EXPECT_TRUE(run.mismatches.empty());
        EXPECT_FALSE(anySurveyOutput());
        EXPECT_EQ(files(), before);
    }
}

// The rows with several bad values fix the order of reading: draft first, then end of scale, then
// scale width. Accepted numbers are those of a signed 16-bit integer, so 40000 and -32769 are
// refused as out of range, not wrapped round. Typed settings are stricter than scale fields in a
// position file: " 15" is refused here, while a field of " 12" is read as 12 there.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExportSetting,
    ::testing::Values(
        SettingCase{"DraftNotInteger", "1.5", true, "10", "10", "'1.5' is not a valid integer value",
                    SettingName::Draft},
        SettingCase{"DraftOutOfRange", "70000", true, "10", "10", "'70000' is out of range (-32768 to 32767)",
                    SettingName::Draft},
        SettingCase{"DraftWithBlank", " 15", true, "10", "10", "' 15' is not a valid integer value",
                    SettingName::Draft},
        SettingCase{"DraftEmpty", "", true, "10", "10", "'' is not a valid integer value", SettingName::Draft},
        SettingCase{"DraftBeforeScales", "x", false, "y", "z", "'x' is not a valid integer value", SettingName::Draft},
        SettingCase{"EndOfScaleBeforeScaleWidth", "15", false, "y", "z", "'z' is not a valid integer value",
                    SettingName::EndOfScale},
        SettingCase{"EndOfScaleNotInteger", "15", false, "10", "ten", "'ten' is not a valid integer value",
                    SettingName::EndOfScale},
        SettingCase{"ScaleWidthAboveRange", "15", false, "40000", "10", "'40000' is out of range (-32768 to 32767)",
                    SettingName::ScaleWidth},
        SettingCase{"ScaleWidthOutOfRange", "15", false, "-32769", "10", "'-32769' is out of range (-32768 to 32767)",
                    SettingName::ScaleWidth}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
