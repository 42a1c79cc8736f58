// What both dialogs make of text: pasted paths, their command line, files placed by what they
// hold, the form's fields, where a chooser starts, and what a window shows of an export's report.

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "session/export_view.h"
#include "session/file_chooser.h"
#include "session/form_request.h"
#include "session/input_placement.h"
#include "session/pasted_path.h"
#include "session/results_list.h"
#include "session/start_arguments.h"
#include "support/survey_day.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel::session {
namespace {

// The name becomes part of the GoogleTest test name through the lambda at the instantiation, so it
// has to be unique in its list and made of letters, digits or underscores. The other two fields
// are the raw clipboard text and the path expected from it.
struct PastedCase {
    const char* name;
    std::string pasted;
    std::string path;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as a dump of the object's bytes instead
// of its name.
void PrintTo(const PastedCase& c, std::ostream* out) {
    *out << c.name;
}

class PastedPathTest : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedPathTest, LosesWhatCameAroundThePath) {
    EXPECT_EQ(PastedPath(GetParam().pasted), GetParam().path);
}

// The cases fix an order: blanks and line ends around the text go first, then one enclosing pair
// of quotes, and nothing is trimmed after that. So a blank, a tab, "/data/a b.csv" in quotes and a
// line end give /data/a b.csv, while blanks just inside the quotes survive. A quote without its
// partner stays, and so does a text that is one quote character, although it both starts and ends
// with a quote. In the raw strings the outer quote and parenthesis are delimiters, and backslashes
// stand for themselves.
INSTANTIATE_TEST_SUITE_P(
    Pastes, PastedPathTest,
    ::testing::Values(PastedCase{"CopyAsPath", R"("C:\Survey\day 01\line1_pos.csv")",
                                 R"(C:\Survey\day 01\line1_pos.csv)"},
                      PastedCase{"TerminalLine", "/data/day12/line1_dpt.csv\n", "/data/day12/line1_dpt.csv"},
                      PastedCase{"MailLine", "\r\nday12_\r\n", "day12_"},
                      PastedCase{"QuotedLine", "\"/data/line 1.csv\"\r\n", "/data/line 1.csv"},
                      PastedCase{"BlankAtTheEnd", "/data/line1_pos.csv ", "/data/line1_pos.csv"},
                      PastedCase{"BlanksAndTabAroundQuotes", " \t\"/data/a b.csv\"  \n", "/data/a b.csv"},
                      PastedCase{"QuotesAndBlanksWithinStay", R"( /data/a "b" c.csv )", R"(/data/a "b" c.csv)"},
                      PastedCase{"BlanksInsideTheQuotesStay", R"(" /data/x.csv ")", " /data/x.csv "},
                      PastedCase{"ALoneQuoteStays", R"("/data/line1.csv)", R"("/data/line1.csv)"},
                      PastedCase{"OnlyAQuote", "\"", "\""}, PastedCase{"OnlyBlanks", " \r\n ", ""},
                      PastedCase{"NotAscii", " \"/data/Messung ä/Линия 7.csv\"\n", "/data/Messung ä/Линия 7.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

// A case expects either parsed arguments with an empty usageError or no arguments with a message.
// StartArguments takes the request, then the files meant for the form's fields in order, then the
// files given after --open.
struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<StartArguments> parsed;  // nothing: usageError
    std::string usageError;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class StartArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

// Both results are compared in every case, so a successful parse must also leave the message
// empty, and a refused one must return nothing besides setting it.
TEST_P(StartArgumentsTest, Parses) {
    std::string usageError;
    EXPECT_EQ(ParseStartArguments(GetParam().arguments, usageError), GetParam().parsed);
    EXPECT_EQ(usageError, GetParam().usageError);
}

using Request = StartArguments::Request;
using Strings = std::vector<std::string>;

// Precedence is what these cases pin down. A request for help wins over an unknown option before
// it, and over files. After -- a leading dash no longer marks an option, and after --open even
// --help is a file name. The files after --open keep the order given (b, a, c), and no count limit
// applies to them as it does to the three fields. A bare --open equals a start without arguments.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"NoneAsStartedFromTheMenu", {}, StartArguments{}, ""},
        ArgumentsCase{
            "PositionFile", {"/data/pos.csv"}, StartArguments{Request::OpenDialog, {"/data/pos.csv"}, {}}, ""},
        ArgumentsCase{"CatalogsAndOutput",
                      {"positions.log", "depths.log", "day12_"},
                      StartArguments{Request::OpenDialog, {"positions.log", "depths.log", "day12_"}, {}},
                      ""},
        ArgumentsCase{"AFourthFile",
                      {"p.csv", "d.csv", "o", "x.csv"},
                      std::nullopt,
                      "expected at most POSITION DEPTH OUTPUT, got 4 arguments"},
        ArgumentsCase{"UnknownOption", {"p.csv", "--draft", "20"}, std::nullopt, "unknown option '--draft'"},
        ArgumentsCase{"DoubleDashEndsTheOptions",
                      {"--", "-dash_pos.csv", "-dash_dpt.csv"},
                      StartArguments{Request::OpenDialog, {"-dash_pos.csv", "-dash_dpt.csv"}, {}},
                      ""},
        ArgumentsCase{"UnknownOptionWithAValue", {"--draft=20", "p.csv"}, std::nullopt, "unknown option '--draft=20'"},
        ArgumentsCase{"Help", {"--help"}, StartArguments{Request::Help, {}, {}}, ""},
        ArgumentsCase{"ShortHelpAfterAFile", {"pos.csv", "-h"}, StartArguments{Request::Help, {}, {}}, ""},
        ArgumentsCase{"HelpAfterAnUnknownOption", {"--bogus", "--help"}, StartArguments{Request::Help, {}, {}}, ""},
        ArgumentsCase{"Version", {"--version"}, StartArguments{Request::Version, {}, {}}, ""},
        ArgumentsCase{"OpenWithManyFiles",
                      {"--open", "b.csv", "a.csv", "c.csv"},
                      StartArguments{Request::OpenDialog, {}, {"b.csv", "a.csv", "c.csv"}},
                      ""},
        ArgumentsCase{"OpenWithNoFile", {"--open"}, StartArguments{}, ""},
        ArgumentsCase{"OpenTakesNamesThatLookLikeOptions",
                      {"--open", "--help", "-x.csv"},
                      StartArguments{Request::OpenDialog, {}, {"--help", "-x.csv"}},
                      ""},
        ArgumentsCase{"OpenAfterFields",
                      {"p.csv", "--open", "d.csv"},
                      std::nullopt,
                      "--open takes every file; give no POSITION DEPTH OUTPUT before it"}),
    [](const auto& info) { return std::string(info.param.name); });

// This plain TEST can share its suite name with the parameterized fixture, because the fixture's
// cases are registered under the prefix CommandLines/. Unlike the parser above, the function
// checked here passes over options it does not know, and returns nothing when neither help nor
// version is among the arguments.
TEST(StartArgumentsTest, HelpOrVersionIsAnsweredAmongAToolkitsOptions) {
    EXPECT_EQ(HelpOrVersionAsked(Strings{"-platform", "offscreen", "--version"}), Request::Version);
    EXPECT_EQ(HelpOrVersionAsked(Strings{"-platform", "offscreen", "pos.csv"}), std::nullopt);
}

// Every line of the help fits an 80-column terminal.
TEST(StartArgumentsTest, HelpFitsEightyColumnsAndVersionNamesTheProgram) {
    std::ostringstream help;
    PrintHelp(help);
    EXPECT_TRUE(help.str().starts_with("Usage: ostrelconv [POSITION"));
    std::istringstream lines(help.str());
    // std::getline drops the line end, so 80 is the length of the visible text. The size counts
    // bytes, which equals columns as long as the help is plain ASCII; a character of several bytes
    // would make the check stricter.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    std::ostringstream version;
    PrintVersion(version);
    // The blank in the expected prefix matters: the bare program name would not pass.
    EXPECT_TRUE(version.str().starts_with("ostrelconv ")) << version.str();
}

// The files of a folder, by the name each is given.
struct PlacementCase {
    const char* name;
    std::vector<std::string> files;  // named as in FileOf
    // This and the next two fields hold names relative to the test folder, and an empty one means
    // that the form's field is expected to stay empty. The notice is compared as a whole, so its
    // wording, order and punctuation are part of the case.
    std::string position;
    std::string depth;
    std::string notice;
    // The default lets every case but the one of a lone folder leave this out.
    bool dayFolder = false;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest builds a new fixture for each case, so every case gets its own folder with the full
// set of files, and uses those it names.
class InputPlacementTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    // *pos*.csv a position file, *dpt*.csv a depth file, all from 10:30:00 but early_pos.csv from
    // 08:00:00 and late_dpt.csv from 12:00:00; short_dpt.csv a depth file with too short samples,
    // notes.csv neither, positions.log and depths.log catalogs of p1.csv and d1.csv.
    InputPlacementTest() {
        // These position files have the same content, so their times cannot tell them apart. Where
        // several compete for one depth file, the choice has to come from the line name or from
        // the order given.
        for (const char* name : {"pos.csv", "pos2.csv", "p1.csv", "line1_pos.csv", "line2_pos.csv"})
            folder.write(name, testing::PositionFileOfLines(3));
        for (const char* name : {"dpt.csv", "dpt2.csv", "d1.csv", "line2_dpt.csv"})
            folder.write(name, testing::DepthFileOfLines(4));
        // The early positions start four hours before the late depths, and the two files do not
        // overlap the 10:30:00 files or each other. That is what lets a case separate pairing by
        // time from pairing whatever is there.
        folder.write("early_pos.csv", testing::PositionRun("08:00:00", 30));
        folder.write("late_dpt.csv", testing::DepthRun("12:00:00", 30));
        std::filesystem::create_directory(folder.root() / "day");
        // The header is that of a real depth file and just the samples are too short, which shows
        // that a matching header alone does not make a depth file.
        folder.write("short_dpt.csv", testing::DepthHeader() + testing::DepthLine(0, "0123") + "\n");
        folder.write("notes.csv", "a,b,c\n1,2,3\n4,5,6\n7,8,9\n");
        // A catalog lists names relative to its own folder, so p1.csv and d1.csv have to lie
        // beside the catalogs for these to be recognized by what their entries hold.
        folder.write("positions.log", "p1.csv\n");
        folder.write("depths.log", "d1.csv\n");
    }
    // An empty name is passed through unchanged so that a case can expect an unfilled field; any
    // other name is turned into the full path that the placement returns.
    std::string pathOf(const std::string& name) const { return name.empty() ? name : folder.path(name); }

    testing::TempFolder folder;
};

TEST_P(InputPlacementTest, PlacesFilesByWhatTheyHold) {
    std::vector<std::string> paths;
    // The order of the case is kept, because it decides between files that are otherwise equal.
    for (const std::string& name : GetParam().files) paths.push_back(folder.path(name));

    const PlacedInputs placed = PlaceInputs(paths);

    EXPECT_EQ(placed.position, pathOf(GetParam().position));
    EXPECT_EQ(placed.depth, pathOf(GetParam().depth));
    EXPECT_EQ(placed.notice, GetParam().notice);
    EXPECT_EQ(placed.dayFolder, GetParam().dayFolder);
}

// Pairing goes by what fits, not by position in the list. In ByLineName all three files cover the
// same times, and line2_pos.csv wins over the earlier line1_pos.csv because it shares the depth
// file's line name. In ThirdFile no line name helps, so pos.csv wins as the first given. A single
// position file and a single depth file are placed together even when their times, 08:00:00 and
// 12:00:00, do not meet. A folder counts as a day when it comes alone; beside a file it is left
// out.
INSTANTIATE_TEST_SUITE_P(
    Files, InputPlacementTest,
    ::testing::Values(
        PlacementCase{"InOrder", {"pos.csv", "dpt.csv"}, "pos.csv", "dpt.csv", ""},
        PlacementCase{"DepthFirst", {"dpt.csv", "pos.csv"}, "pos.csv", "dpt.csv", ""},
        PlacementCase{"DepthOnly", {"dpt.csv"}, "", "dpt.csv", ""},
        PlacementCase{"Catalogs", {"depths.log", "positions.log"}, "positions.log", "depths.log", ""},
        PlacementCase{"ThirdFile",
                      {"dpt.csv", "pos.csv", "pos2.csv"},
                      "pos.csv",
                      "dpt.csv",
                      "Left out: pos2.csv (its depth file dpt.csv is paired with pos.csv)"},
        PlacementCase{"FourFiles",
                      {"pos.csv", "dpt.csv", "dpt2.csv", "notes.csv"},
                      "pos.csv",
                      "dpt.csv",
                      "Left out: dpt2.csv (the position files that overlap its times are paired with other depth "
                      "files), notes.csv (neither a position nor a depth file)"},
        PlacementCase{"ByLineName",
                      {"line2_dpt.csv", "line1_pos.csv", "line2_pos.csv"},
                      "line2_pos.csv",
                      "line2_dpt.csv",
                      "Left out: line1_pos.csv (its depth file line2_dpt.csv is paired with line2_pos.csv)"},
        PlacementCase{"OneLineAmongStrayFiles",
                      {"line2_dpt.csv", "line2_pos.csv", "early_pos.csv", "late_dpt.csv"},
                      "line2_pos.csv",
                      "line2_dpt.csv",
                      "Left out: early_pos.csv (no depth file overlaps its times or has its line name), "
                      "late_dpt.csv (no position file overlaps its times)"},
        PlacementCase{"OnePairWhateverItsTimes", {"late_dpt.csv", "early_pos.csv"}, "early_pos.csv", "late_dpt.csv", ""},
        PlacementCase{"PositionsAlone",
                      {"pos.csv", "pos2.csv"},
                      "pos.csv",
                      "",
                      "Left out: pos2.csv (a second position file)"},
        PlacementCase{
            "ShortSamples", {"short_dpt.csv"}, "", "", "Left out: short_dpt.csv (neither a position nor a depth file)"},
        PlacementCase{"Missing",
                      {"gone.csv", "pos.csv"},
                      "pos.csv",
                      "",
                      "Left out: gone.csv (neither a position nor a depth file)"},
        PlacementCase{"DayFolder", {"day"}, "day", "", "", true},
        PlacementCase{"FolderAmongFiles",
                      {"day", "pos.csv"},
                      "pos.csv",
                      "",
                      "Left out: day (neither a position nor a depth file)"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A pipe that nobody writes and a device among the files are left out unread, so the window opens
// at once; a catalog that lists a pipe first is no catalog of inputs.
TEST(InputPlacementOfSpecialFilesTest, PipesAndDevicesAreLeftOutUnread) {
    testing::TempFolder folder;
    folder.write("pos.csv", testing::PositionFileOfLines(3));
    folder.write("pipes.log", "pipe.csv\n");
    // Opening a pipe for reading normally blocks until a writer opens it, and this one has no
    // writer, so an attempt to read it shows as a hang.
    ASSERT_EQ(::mkfifo(folder.path("pipe.csv").c_str(), 0600), 0);
    // The device is reached through a symbolic link with a .csv name, so the check has to follow
    // the link rather than judge the entry itself.
    std::filesystem::create_symlink("/dev/null", folder.path("null.csv"));
    const std::vector<std::string> paths{folder.path("pipe.csv"), folder.path("pos.csv"), folder.path("null.csv"),
                                         folder.path("pipes.log")};

    // The placement runs on its own thread so that a blocked read fails the test instead of
    // hanging it. A future from std::async also waits in its destructor, so the thread has to be
    // released before the test can end either way.
    auto placing = std::async(std::launch::async, [&] { return PlaceInputs(paths); });
    const bool placedAtOnce = placing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // A pipe that was read: a writer that comes and goes ends the read.
    if (!placedAtOnce) ::close(::open(folder.path("pipe.csv").c_str(), O_WRONLY));
    // This waits for the thread, so it has to come after the step that releases a blocked read.
    const PlacedInputs placed = placing.get();

    EXPECT_TRUE(placedAtOnce) << "the pipe was read";
    EXPECT_EQ(placed.position, folder.path("pos.csv"));
    // The left-out files appear in the order given, with pos.csv skipped because it was placed.
    // The catalog gets a different reason from the pipe: it is a regular file itself, but what it
    // lists is no input.
    EXPECT_EQ(placed.notice,
              "Left out: pipe.csv (a pipe or a device, not a file), null.csv (a pipe or a device, not a file), "
              "pipes.log (neither a position nor a depth file)");
}
#endif

// The macro has to expand to a string literal, since the file name is joined to it at compile time
// by placing the two literals side by side.
TEST(InputKindTest, TheSampleSurveyIsTold) {
    EXPECT_EQ(KindOfInput(OSTREL_SAMPLES_DIR "/sample_pos.csv"), InputKind::Position);
    EXPECT_EQ(KindOfInput(OSTREL_SAMPLES_DIR "/sample_dpt.csv"), InputKind::Depth);
}

// A status of std::nullopt stands for an export that ended without a text for the status line.
ExportReport ReportOf(ExportReport::Outcome outcome, std::optional<std::string> status) {
    ExportReport report;
    report.outcome = outcome;
    report.status = std::move(status);
    return report;
}

using Outcome = ExportReport::Outcome;

TEST(ExportViewTest, StatusLineTooltipSaysWhereAndWhyAndWhatWasWritten) {
    ExportReport failed = ReportOf(Outcome::Failed, "Bin Read Error");
    failed.detail = R"(depth file "run/dpt.csv", line 503: 212 of 250 samples)";
    // A written file is set on a failed report on purpose: the expected tooltip has the status and
    // the detail but does not mention run/line7.bin. The list of files belongs to the Done report
    // below.
    failed.writtenFiles = {"run/line7.bin"};
    EXPECT_EQ(
        EndStatus(failed),
        (StatusLine{"Bin Read Error", "Bin Read Error\ndepth file \"run/dpt.csv\", line 503: 212 of 250 samples"}));

    ExportReport done = ReportOf(Outcome::Done, "Done");
    done.writtenFiles = {"run/line7.bin", "run/line7.raw"};
    EXPECT_EQ(EndStatus(done), (StatusLine{"Done", "Done\nFiles written:\nrun/line7.bin\nrun/line7.raw"}));

    // With no files written the tooltip is the status text alone, without the "Files written:"
    // heading.
    EXPECT_EQ(EndStatus(ReportOf(Outcome::Done, "Done")), (StatusLine{"Done", "Done"}));
    // No status line at all is different from an empty one: it lets the window keep what it showed
    // before.
    EXPECT_EQ(EndStatus(ReportOf(Outcome::InvalidSetting, std::nullopt)), std::nullopt);
    EXPECT_EQ(ProgressStatus("120"), (StatusLine{"120", "120"}));
}

TEST(ExportViewTest, InvalidSettingBoxNamesTheFieldWithTheReasonBelow) {
    ExportReport report = ReportOf(Outcome::InvalidSetting, std::nullopt);
    report.invalidSetting = SettingName::EndOfScale;
    report.settingError = "'' is not a valid integer value";
    EXPECT_EQ(InvalidSettingBox(report), (BoxText{BoxIcon::Error, "Conversion to Ostrel Compatible Format",
                                                  "End of Scale in m", "'' is not a valid integer value"}));
    // The reason stays first, and the report's own detail is added on a line below it.
    report.detail = "more";
    EXPECT_EQ(InvalidSettingBox(report)->detail, "'' is not a valid integer value\nmore");
    // Any other failure gives no box here, so a caller has to test the optional before it reads
    // from it.
    EXPECT_EQ(InvalidSettingBox(ReportOf(Outcome::Failed, "Bin Read Error")), std::nullopt);
    EXPECT_EQ(SettingLabel(SettingName::Draft), "Draft in cm");
    EXPECT_EQ(SettingLabel(SettingName::ScaleWidth), "Scale Width in m");
}

TEST(ExportViewTest, WarningsShowInOneBoxAndTheMismatchInItsOwn) {
    ExportReport report = ReportOf(Outcome::Done, "Done");
    // A Done report without warnings gives no box; with several, all of them go into one box, one
    // per line in the order reported.
    EXPECT_EQ(WarningsBox(report), std::nullopt);
    report.warnings = {"pair 1: epoch times differ", "pair 2: epoch times differ"};
    EXPECT_EQ(
        WarningsBox(report),
        (BoxText{BoxIcon::Warning, "Conversion to Ostrel Compatible Format",
                 "The export has finished with warnings:", "pair 1: epoch times differ\npair 2: epoch times differ"}));
    // The first count is the positions', the second the depths'. The empty pair description adds
    // no line, so a single pair shows just the counts.
    EXPECT_EQ(CountMismatchBox({27, 30}, ""),
              (BoxText{BoxIcon::Warning, "Record Count Missmatch", "pos_cnt=27 snd_cnt=30", ""}));
    // Of a catalog run, the counts and below them the pair.
    EXPECT_EQ(CountMismatchBox({1, 2}, "pair 2: p2.csv and d2.csv"),
              (BoxText{BoxIcon::Warning, "Record Count Missmatch", "pos_cnt=1 snd_cnt=2\npair 2: p2.csv and d2.csv", ""}));
}

FormFields Fields(std::string position, std::string depth, std::string output) {
    FormFields fields;
    fields.position = std::move(position);
    fields.depth = std::move(depth);
    fields.output = std::move(output);
    return fields;
}

// What the form's fields ask for: a day's folder when Position Data names a folder and Depth Data
// is empty, blanks around them aside; its outputs in the survey folder, a folder below it, or one
// named from the root.
TEST(FormFieldsTest, AFolderWithoutDepthDataIsADayAndOutputFileNamesWhereItsOutputsGo) {
    // The folder and the file really exist, because whether Position Data asks for a day depends
    // on what the path is on disk, not on how it is written.
    const testing::TempFolder folder;
    std::filesystem::create_directory(folder.root() / "day");
    const std::string day = folder.path("day");
    folder.write("day/pos.csv", testing::PositionFileOfLines(3));
    struct Case {
        const char* name;
        FormFields fields;
        bool dayFolder;
        std::string outputFolder;  // of a day
    };
    // The expected folders are built with JoinPath so that the separator fits the platform.
    // BlanksAround has blanks in all three fields: the depth field holding one blank still counts
    // as empty, and the output " out " becomes out.
    const Case cases[] = {
        {"NoOutputFile", Fields(day, "", ""), true, day},
        {"RelativeOutputFile", Fields(day, "", "out"), true, JoinPath(day, "out")},
        {"OutputFolderFromTheRoot", Fields(day, "", folder.path("elsewhere")), true, folder.path("elsewhere")},
        {"BlanksAround", Fields(" " + day + "\n", " ", " out "), true, JoinPath(day, "out")},
        {"DepthDataGiven", Fields(day, folder.path("day/pos.csv"), ""), false, ""},
        {"PositionFile", Fields(folder.path("day/pos.csv"), "", ""), false, ""},
        {"NothingGiven", Fields("", "", ""), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsksForDayFolder(c.fields), c.dayFolder);
        // The output folder is asked for a day alone; the empty string in the other cases is a
        // filler that is not compared.
        if (c.dayFolder) {
            EXPECT_EQ(DayOutputFolder(c.fields), c.outputFolder);
        }
    }
    // The request has to carry over the subfolder choice and the settings as well as the two
    // folders, while the record's path comes from the caller and not from the form.
    FormFields subfolders = Fields(day, "", "out");
    subfolders.includeSubfolders = true;
    subfolders.settings.draft = "20";
    const FolderRequest request = FolderRequestOf(subfolders, "run.json");
    EXPECT_EQ(request.folder, day);
    EXPECT_EQ(request.outputFolder, JoinPath(day, "out"));
    EXPECT_TRUE(request.recursive);
    EXPECT_EQ(request.settings.draft, "20");
    EXPECT_EQ(request.recordPath, "run.json");
}

// A chooser starts where its own field's path is, else the other field's, else home, with the
// filter of its own field's extension (else the other's, else CSV); it offers no file name.
TEST(FileChooserTest, StartsInTheFolderOfItsFieldWithTheFilterOfItsExtension) {
    const testing::TempFolder folder;
    // The day folder has to exist, since a folder that is missing is passed over; the files named
    // in the cases are not created, so it is their folder that counts.
    std::filesystem::create_directory(folder.root() / "day");
    const std::string day = folder.path("day");
    const std::string home = "/home/surveyor";
    struct Case {
        const char* name;
        std::string own;
        std::string other;
        ChooserStart start;
    };
    // Folder and filter are settled separately, each from the own field first. OwnFile takes the
    // CSV filter although the other field names a .log file, and OwnFieldEmpty takes both from the
    // other field. A folder in the field is itself the start, while a bare file name has no folder
    // to offer and leads to home.
    const Case cases[] = {
        {"OwnFile", folder.path("day/line7_dpt.csv"), folder.path("pos.log"), {day, kCsvFilter}},
        {"OwnCatalog", folder.path("day/dpt.log"), "", {day, kCatalogFilter}},
        {"OwnFieldEmpty", "", folder.path("day/pos.log"), {day, kCatalogFilter}},
        {"OwnFolderMissing", folder.path("gone/dpt.csv"), folder.path("day/pos.csv"), {day, kCsvFilter}},
        {"OwnFieldADayFolder", day, "", {day, kCsvFilter}},
        {"BothEmpty", "", "", {home, kCsvFilter}},
        {"NameWithoutFolder", "line7_pos.csv", "", {home, kCsvFilter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChooserStart start = StartOfChooser(c.own, c.other, home);
        EXPECT_EQ(start.folder, c.start.folder);
        EXPECT_EQ(start.filter, c.start.filter);
    }
}

// Copy and the detail box give every item a row holds, each on a line of its own.
TEST(ResultsListTest, DetailTextHoldsEveryItemOfTheRow) {
    // The row's counts are left unset, and the expected text has no line for them: items that are
    // empty are skipped rather than shown with a bare label.
    ResultRow row;
    row.state = ResultRow::State::Failed;
    row.name = "line3";
    row.position = "line3_pos.csv";
    row.depth = "line3_dpt.csv";
    row.times = "10:00:00 \u2013 10:30:00";
    row.result = "Bin Input Data Error";
    row.detail = "depth file \"day/line3_dpt.csv\", line 4: 3 of 250 samples";
    EXPECT_EQ(ResultsList::DetailText(row),
              "Line: line3\nPosition File: line3_pos.csv\nDepth File: line3_dpt.csv\nTimes: 10:00:00 \u2013 "
              "10:30:00\nResult: Bin Input Data Error\nDetail: depth file \"day/line3_dpt.csv\", line 4: 3 of 250 "
              "samples");
    EXPECT_EQ(ResultsList::Columns().size(), 7u);
    EXPECT_EQ(ResultsList::Cell(row, 4), "Bin Input Data Error");
    // Columns are counted from 0, so 7 is one past the last of the seven; it must give an empty
    // text rather than fail.
    EXPECT_EQ(ResultsList::Cell(row, 7), "");
}

}  // namespace
}  // namespace ostrel::session
