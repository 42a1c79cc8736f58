/*
 * Drives the command line's folder mode in-process and checks the exit code, the two output
 * streams and the files left on disk. A test first fills a temporary day folder with copies of the
 * sample survey, then passes an argument list to Run through a small wrapper, and compares the
 * captured text and folder contents with expected ones. The failing conversion comes from a sample
 * position file with one bad line inserted, so planning succeeds and only that pair fails. Tests
 * that run several cases in one body rebuild the day folder for each case, because results of one
 * run would otherwise count in the next. The last test calls the argument parser directly and
 * touches no files.
 */
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "support/temp_folder.h"

namespace ostrel::cli {
namespace {

using ostrel::testing::TempFolderTest;

// Keeps the two streams apart, so that a test can tell status lines on stdout from messages on
// stderr.
struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

RunResult RunCli(const std::vector<std::string>& arguments) {
    // The views own no text; they point into the strings of arguments, which outlive the call to
    // Run.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = Run(views, out, err, false);
    return {exitCode, out.str(), err.str()};
}

// Reads the file anew on each call and returns its own copy, so a caller may edit the text without
// affecting other tests.
std::string Sample(const char* name) {
    return ostrel::testing::ReadFile(std::filesystem::path(OSTREL_SAMPLES_DIR) / name);
}

// The sample position file with a line in its middle that holds no time of day: the plan takes
// it for a position file (it reads only the start and the end), the conversion fails on it.
std::string PositionFailingHalfway() {
    std::string text = Sample("sample_pos.csv");
    std::size_t at = 0;
    for (int line = 0; line < 5; ++line) at = text.find('\n', at) + 1;
    return text.insert(at, "1,2,3,4\n");
}

// A day's folder whose names hold letters beyond ASCII and blanks, as survey folders on any
// system do; every line is a copy of the sample survey (8 epochs), paired by its line name.
class FolderCommandTest : public TempFolderTest {
protected:
    // The letters are spelled as UTF-8 bytes, so the names do not depend on the encoding of the
    // source. A hex escape takes in every hex digit that follows it; the blank after each one ends
    // it before the number.
    const std::string day = "Tag \xC3\xA4 14";
    const std::string line1 = "Linie \xC3\xB6 1";
    const std::string line2 = "Linie \xC3\xB6 2";

    void SetUp() override { std::filesystem::create_directory(folder.root() / FsPath(day)); }

    // Without a name this is the day folder itself, the form passed as the command's folder
    // argument; with one it is a file in it.
    std::string dayPath(const std::string& name = {}) const { return folder.path(name.empty() ? day : day + "/" + name); }

    // Only the position text can be replaced; the depth file is always the plain sample, so a pair
    // made to fail does so through its position file.
    void writeLine(const std::string& line, const std::string& position = Sample("sample_pos.csv")) const {
        folder.write(day + "/" + line + "_pos.csv", position);
        folder.write(day + "/" + line + "_dpt.csv", Sample("sample_dpt.csv"));
    }

    std::vector<std::string> filesOf(const std::string& name) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.root() / FsPath(name))) {
            names.push_back(Utf8Path(entry.path().filename()));
        }
        // A directory iterator yields entries in no particular order, so the names are sorted to
        // be comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FolderCommandTest, EveryOutputIsWhatASinglePairExportOfItsFilesWrites) {
    writeLine(line1);
    writeLine(line2);
    const RunResult result = RunCli({"folder", "--draft", "25", "--into", folder.path("proc"), dayPath()});
    ASSERT_EQ(result.exitCode, exit_code::kDone) << result.out << result.err;
    EXPECT_EQ(result.out, line1 + ": Done, 8 epochs\n" + line2 + ": Done, 8 epochs\n2 lines: 2 Done\n");
    EXPECT_EQ(result.err, "");
    // The list names only the .raw file of each line, in the order of the lines, with CRLF line
    // ends.
    EXPECT_EQ(folder.read("proc/" + day + ".log"), line1 + ".raw\r\n" + line2 + ".raw\r\n");
    for (const std::string& line : {line1, line2}) {
        SCOPED_TRACE(line);
        // The single-pair form takes the position file, the depth file and the line name, with the
        // same draft as the folder run. It writes to a folder of its own, so the comparison below
        // is between two separate exports.
        ASSERT_EQ(RunCli({"--draft", "25", "--into", folder.path("single"), dayPath(line + "_pos.csv"),
                          dayPath(line + "_dpt.csv"), line})
                      .exitCode,
                  exit_code::kDone);
        for (const char* extension : {".raw", ".bin"}) {
            EXPECT_EQ(folder.read("proc/" + line + extension), folder.read("single/" + line + extension));
        }
    }
    // The inputs' folder is left as it was.
    EXPECT_EQ(filesOf(day).size(), 4u);
}

// Each case builds a folder, runs the command once and checks four things: exit code, stdout,
// start of stderr and the names in the output folder. One failed pair makes the whole run kFailed
// although the pairs before and after it are still written, while a file left out beside a good
// pair gives only kDoneWithWarning.
TEST_F(FolderCommandTest, ExitCodesAndWhatEachRunPrints) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;  // the lines of the folder, and a third file of neither kind when "notes"
        std::vector<std::string> options;
        int exitCode;
        // Left empty, stdout is not compared.
        std::string out;
        // Left empty, it matches any stderr, as every string starts with the empty one.
        std::string errStart;
        std::vector<std::string> outputs;  // what the output folder holds afterwards
    };
    const std::string log = day + ".log";
    const Case cases[] = {
        {"clean", {"a", "b"}, {}, exit_code::kDone, "a: Done, 8 epochs\nb: Done, 8 epochs\n2 lines: 2 Done\n", "",
         {"a.bin", "a.raw", "b.bin", "b.raw", log}},
        {"a file left out", {"a", "notes"}, {}, exit_code::kDoneWithWarning,
         "a: Done, 8 epochs\n1 line: 1 Done; 1 file left out\n", "ostrelconv-cli: left out: ",
         {"a.bin", "a.raw", log}},
        {"a pair fails and the next goes on", {"a", "bad", "c"}, {}, exit_code::kFailed, "",
         "", {"a.bin", "a.raw", "c.bin", "c.raw", log}},
        {"no pair", {"notes"}, {}, exit_code::kFailed, "0 lines: 0 Done; 1 file left out\n",
         "ostrelconv-cli: left out: ", {}},
        {"dry run", {"a", "notes"}, {"--dry-run"}, exit_code::kDoneWithWarning, "", "", {}},
        {"one line again", {"a", "b"}, {"--line", "b"}, exit_code::kDone, "b: Done, 8 epochs\n1 line: 1 Done\n",
         "", {"b.bin", "b.raw", log}},
        {"a line the plan lacks", {"a"}, {"--line", "x"}, exit_code::kFailed, "Input Folder Error\n",
         "ostrelconv-cli: no line \"x\" in the plan of ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both folders go, so neither inputs nor outputs of the case before are counted;
        // remove_all accepts a folder that does not exist, as on the first pass.
        std::filesystem::remove_all(folder.root() / FsPath(day));
        std::filesystem::remove_all(folder.root() / "out");
        std::filesystem::create_directory(folder.root() / FsPath(day));
        for (const std::string& line : c.lines) {
            if (line == "notes") {
                folder.write(day + "/notes.csv", "not a survey file\n");
            } else {
                writeLine(line, line == "bad" ? PositionFailingHalfway() : Sample("sample_pos.csv"));
            }
        }
        std::vector<std::string> arguments{"folder", "--into", folder.path("out")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(dayPath());
        const RunResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        if (!c.out.empty()) {
            EXPECT_EQ(result.out, c.out);
        }
        EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
        // Iterating a missing folder throws, so its existence is checked first; a run that wrote
        // nothing then compares as an empty list.
        const bool written = std::filesystem::exists(folder.root() / "out");
        std::vector<std::string> outputs = c.outputs;
        // The cases list the log last for reading, but its name begins with a capital T, which
        // sorts before the lowercase line names.
        std::sort(outputs.begin(), outputs.end());
        EXPECT_EQ(written ? filesOf("out") : std::vector<std::string>{}, outputs);
    }
}

TEST_F(FolderCommandTest, AFailedPairIsOneLineOnStdoutAndItsDetailOnStderr) {
    writeLine("a");
    writeLine("bad", PositionFailingHalfway());
    // Without --into the outputs land in the day folder itself, which is where the list is read
    // below; it names only the pair that succeeded.
    const RunResult result = RunCli({"folder", dayPath()});
    EXPECT_EQ(result.exitCode, exit_code::kFailed);
    EXPECT_EQ(result.out, "a: Done, 8 epochs\nbad: Raw Output TimeTag Error, 0 epochs\n2 lines: 1 Done, 1 failed\n");
    EXPECT_NE(result.err.find("ostrelconv-cli: bad: position file \"" + dayPath("bad_pos.csv") + "\", line 6: "),
              std::string::npos)
        << result.err;
    EXPECT_EQ(folder.read(day + "/" + day + ".log"), "a.raw\r\n");
}

TEST_F(FolderCommandTest, ADryRunPrintsThePlanAndWritesOnlyItsReport) {
    writeLine(line1);
    folder.write(day + "/notes.csv", "not a survey file\n");
    const RunResult result = RunCli({"folder", "--dry-run", "--report", folder.path("plan.json"), dayPath()});
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning) << result.err;
    EXPECT_EQ(result.out, line1 + ": " + dayPath(line1 + "_pos.csv") + " + " + dayPath(line1 + "_dpt.csv") +
                              ", 08:15:00.000 - 08:15:04.000\nleft out: " + dayPath("notes.csv") +
                              " (neither a position nor a depth file)\n1 line planned; 1 file left out\n");
    // Two files of the line and the notes file: the report goes outside the day folder, so any
    // other number means the dry run wrote there.
    EXPECT_EQ(filesOf(day).size(), 3u);
    const std::string report = folder.read("plan.json");
    EXPECT_NE(report.find("\"dryRun\":true"), std::string::npos);
    EXPECT_NE(report.find("\"pairs\":[]"), std::string::npos);
}

TEST_F(FolderCommandTest, ClashesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* label;
        std::vector<std::string> extraFiles;  // beside line a
        std::vector<std::string> options;
        std::string status;
        std::string errPart;
    };
    // In the first case a_nav.csv and a_depth.csv form a second pair whose line is also called a,
    // so its outputs would take the names of the first pair's.
    const Case cases[] = {
        {"two lines of one output name", {"a_nav.csv", "a_depth.csv"}, {}, "Bin Output Data Error\n",
         "would both write"},
        {"a report that names an input", {}, {"--report", dayPath("a_pos.csv")}, "Output Report Error\n",
         "it names an input or another output of this export"},
        {"a file of the list's name that is no export list", {day + ".log"}, {}, "Output Log Error\n",
         "is not an export list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder.root() / FsPath(day));
        std::filesystem::create_directory(folder.root() / FsPath(day));
        writeLine("a");
        for (const std::string& name : c.extraFiles) {
            const bool depth = name.find("depth") != std::string::npos;
            folder.write(day + "/" + name,
                         name.ends_with(".log") ? "notes\r\n" : Sample(depth ? "sample_dpt.csv" : "sample_pos.csv"));
        }
        // No --into is given, so an output written too early would appear in this same folder and
        // change the list.
        const std::vector<std::string> before = filesOf(day);
        std::vector<std::string> arguments{"folder"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(dayPath());
        const RunResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, exit_code::kFailed);
        EXPECT_EQ(result.out, c.status);
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
        EXPECT_EQ(filesOf(day), before);
        // The list of names cannot show an overwritten file, which is the risk when the report is
        // given the name of an input, so the content is compared too.
        EXPECT_EQ(folder.read(day + "/a_pos.csv"), Sample("sample_pos.csv"));
    }
}

// The sample survey an hour later: times of day after a comma move from 08: to 09:.
std::string HourLater(std::string text) {
    // The replacement has the same length and no longer matches the search, so resuming at the
    // same position finds the next time and the loop ends. For example ",08:15:00.000" becomes
    // ",09:15:00.000"; a time at the very start of a line, with no comma before it, stays.
    for (std::size_t at = 0; (at = text.find(",08:", at)) != std::string::npos;) text.replace(at, 4, ",09:");
    return text;
}

TEST_F(FolderCommandTest, RecursiveOutputsGoIntoTheSubfolderOfTheirPositionFile) {
    // Both subfolders hold a line of the same name, so the outputs can only be kept apart by their
    // subfolder.
    for (const auto& [subfolder, later] : {std::pair{"Strecke 1", false}, std::pair{"Strecke \xC3\xA4", true}}) {
        std::filesystem::create_directory(folder.root() / FsPath(day) / FsPath(subfolder));
        const std::string base = day + "/" + subfolder + "/" + line1;
        folder.write(base + "_pos.csv", later ? HourLater(Sample("sample_pos.csv")) : Sample("sample_pos.csv"));
        folder.write(base + "_dpt.csv", later ? HourLater(Sample("sample_dpt.csv")) : Sample("sample_dpt.csv"));
    }
    const RunResult result = RunCli({"folder", "--recursive", "--into", folder.path("out"), dayPath()});
    ASSERT_EQ(result.exitCode, exit_code::kDone) << result.out << result.err;
    // There is one list for the whole run, at the top of the output folder, and its entries carry
    // the subfolder.
    EXPECT_EQ(folder.read("out/" + day + ".log"), JoinPath("Strecke 1", line1 + ".raw") + "\r\n" +
                                                     JoinPath("Strecke \xC3\xA4", line1 + ".raw") + "\r\n");
    for (const char* subfolder : {"Strecke 1", "Strecke \xC3\xA4"}) {
        EXPECT_EQ(filesOf(std::string("out/") + subfolder), (std::vector<std::string>{line1 + ".bin", line1 + ".raw"}));
    }
}

// The report's members in the order documented, each pair's members likewise.
TEST_F(FolderCommandTest, TheReportHoldsItsDocumentedFieldsInOrder) {
    writeLine("a");
    writeLine("bad", PositionFailingHalfway());
    const RunResult result = RunCli({"folder", "--report", folder.path("run.json"), dayPath()});
    ASSERT_EQ(result.exitCode, exit_code::kFailed);
    const std::string report = folder.read("run.json");
    // No settings are passed, so the values expected here, such as a draft of 15, are those the
    // command uses by default. Members whose value is a path or may change, such as the version,
    // are listed by key alone. The plan's span ends at 08:15:04.000 but the last epoch written is
    // at 08:15:03.500, so the two times must not be taken for one.
    const std::vector<std::string> members = {
        "{\"format\":\"ostrelconv-run-record\"", "\"formatVersion\":1", "\"program\":\"ostrelconv\"", "\"version\":",
        "\"mode\":\"folder\"", "\"inputs\":{\"folder\":", "\"recursive\":false", "\"lines\":[]",
        "\"outputFolder\":", "\"dryRun\":false",
        "\"settings\":{\"draft\":\"15\",\"scaleWidth\":\"10\",\"endOfScale\":\"10\",\"scalesFromPositionFile\":true}",
        "\"plan\":[{\"line\":\"a\"", "\"positionSpan\":{\"first\":\"08:15:00.000\",\"last\":\"08:15:04.000\"}",
        "\"depthSpan\":", "\"pairedByNameAlone\":false", "\"leftOut\":[]", "\"pairs\":[{\"line\":\"a\"",
        "\"position\":", "\"depth\":", "\"raw\":", "\"sounding\":", "\"placed\":true", "\"status\":\"Done\"",
        "\"detail\":\"\"", "\"positionCount\":8", "\"depthCount\":8", "\"epochs\":8",
        "\"firstTime\":\"08:15:00.000\"", "\"lastTime\":\"08:15:03.500\"", "\"warnings\":[]",
        "{\"line\":\"bad\"", "\"placed\":false", "\"status\":\"Raw Output TimeTag Error\"", "\"detail\":\"position file",
        "\"warnings\":[]", "\"exportList\":", "\"status\":\"2 lines: 1 Done, 1 failed\"", "\"detail\":\"\"",
        "\"summary\":\"2 lines: 1 Done, 1 failed\"", "\"outcome\":\"failed\"", "\"exitCode\":1}\n"};
    std::size_t at = 0;
    for (const std::string& member : members) {
        // The search starts after the previous match, which enforces the order and lets a member
        // such as the empty detail occur more than once.
        const std::size_t found = report.find(member, at);
        ASSERT_NE(found, std::string::npos) << member << " after " << report.substr(0, at);
        at = found + member.size();
    }
    // The last member includes the closing brace and newline, so ending exactly at the report's
    // size proves that nothing follows it.
    EXPECT_EQ(at, report.size());
}

TEST(ParseFolderArguments, TakesItsOptionsAndOneFolder) {
    // The word "folder" that selects the mode is not part of this list. A value may follow its
    // option as the next argument or after an equals sign, and repeated --line options add up in
    // the order given.
    const std::vector<std::string_view> arguments = {"--recursive", "--dry-run", "--line", "a", "--line=b",
                                                     "--into",      "out",       "--report", "r.json", "day"};
    const ParsedArguments parsed = ParseFolderArguments(arguments);
    ASSERT_EQ(parsed.kind, ParsedArguments::Kind::Run) << parsed.usageError;
    const FolderRequest& request = parsed.folderRequest;
    EXPECT_EQ(request.folder, "day");
    EXPECT_TRUE(request.recursive);
    EXPECT_TRUE(request.dryRun);
    EXPECT_EQ(request.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(request.outputFolder, "out");
    EXPECT_EQ(request.recordPath, "r.json");
    // In turn: no folder, two folders, an option without its value, and a value given to a switch
    // that takes none.
    for (const std::vector<std::string_view>& wrong : std::vector<std::vector<std::string_view>>{
             {}, {"a", "b"}, {"--line"}, {"--recursive=1", "day"}}) {
        EXPECT_EQ(ParseFolderArguments(wrong).kind, ParsedArguments::Kind::UsageError)
            << ::testing::PrintToString(wrong);
    }
}

}  // namespace
}  // namespace ostrel::cli
