/*
 * Tests the converter's command line from the parsed arguments up to whole runs and the progress
 * shown on a terminal. Whole runs call Run in this process with string streams for stdout and
 * stderr, so exit code, texts and written files can be compared exactly. RunOnSample gives them a
 * private folder with the sample survey; tests edit a copy's text, convert it and read the outputs
 * back from that folder. A run with the same output name replaces the files of the one before, so
 * a baseline has to be read in between.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_system.h"
#include "support/system_texts.h"
#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

namespace ostrel::cli {
namespace {

using ostrel::testing::TempFolderTest;

ParsedArguments Parse(const std::vector<std::string_view>& arguments) {
    return ParseArguments(arguments);
}

struct ParseCase {
    const char* label;
    std::vector<std::string_view> arguments;
    ExportRequest expected;
};

// Sets the three names and leaves the settings as a new ExportRequest has them, so the expected
// defaults come from the type itself and not from a second list here.
ExportRequest Files(std::string position, std::string depth, std::string output) {
    ExportRequest request;
    request.positionInput = std::move(position);
    request.depthInput = std::move(depth);
    request.outputName = std::move(output);
    return request;
}

// Takes the request by value, so the shared pair stays unchanged for the rows after it. The change
// is a plain function pointer, which only a lambda without captures converts to.
ExportRequest With(ExportRequest request, void (*change)(ExportSettings&)) {
    change(request.settings);
    return request;
}

// Settings stay text at this stage: "1.5" and an empty draft parse as a run here, and Run refuses
// them later, as InvalidSettingExitsTwoWithoutStatusOrFiles shows.
TEST(ParseArguments, RunsWithTheDialogsDefaultsAndTheGivenSettings) {
    const ExportRequest pair = Files("p.csv", "d.csv", "line7");
    const ParseCase cases[] = {
        {"defaults", {"p.csv", "d.csv", "line7"}, pair},
        {"draft as next argument",
         {"--draft", "20", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "20"; })},
        {"draft after =",
         {"--draft=20", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "20"; })},
        {"negative draft",
         {"--draft", "-5", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "-5"; })},
        {"value kept as text",
         {"--draft", "1.5", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "1.5"; })},
        {"empty value after =",
         {"--draft=", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = ""; })},
        {"value holding =",
         {"--draft==3", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "=3"; })},
        {"last one counts",
         {"--draft", "1", "--draft=2", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.draft = "2"; })},
        {"options after the files",
         {"p.csv", "d.csv", "line7", "--draft", "7"},
         With(pair, [](ExportSettings& s) { s.draft = "7"; })},
        {"fixed scales",
         {"--fixed-scales", "p.csv", "d.csv", "line7"},
         With(pair, [](ExportSettings& s) { s.scalesFromPositionFile = false; })},
        {"scale width fixes the scales",
         {"--scale-width", "25", "p.csv", "d.csv", "line7"},
         With(pair,
              [](ExportSettings& s) {
                  // The row does not give --fixed-scales, so it pins that a width alone turns off
                  // the position file's scales.
                  s.scaleWidth = "25";
                  s.scalesFromPositionFile = false;
              })},
        {"end of scale fixes the scales",
         {"--end-of-scale=40", "p.csv", "d.csv", "line7"},
         With(pair,
              [](ExportSettings& s) {
                  s.endOfScale = "40";
                  s.scalesFromPositionFile = false;
              })},
        {"-- ends the options", {"--", "--draft", "d.csv", "line7"}, Files("--draft", "d.csv", "line7")},
        {"lone dash is a file", {"-", "d.csv", "line7"}, Files("-", "d.csv", "line7")},
        {"empty texts", {"", "d.csv", ""}, Files("", "d.csv", "")},
        {"catalogs", {"p.log", "d.log", "run"}, Files("p.log", "d.log", "run")},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ParsedArguments parsed = Parse(c.arguments);
        ASSERT_EQ(parsed.kind, ParsedArguments::Kind::Run) << parsed.usageError;
        // Compared field by field, so a failure names the field. A setting added to ExportSettings
        // goes unchecked here until it gets a line of its own.
        EXPECT_EQ(parsed.request.positionInput, c.expected.positionInput);
        EXPECT_EQ(parsed.request.depthInput, c.expected.depthInput);
        EXPECT_EQ(parsed.request.outputName, c.expected.outputName);
        EXPECT_EQ(parsed.request.settings.draft, c.expected.settings.draft);
        EXPECT_EQ(parsed.request.settings.scaleWidth, c.expected.settings.scaleWidth);
        EXPECT_EQ(parsed.request.settings.endOfScale, c.expected.settings.endOfScale);
        EXPECT_EQ(parsed.request.settings.scalesFromPositionFile, c.expected.settings.scalesFromPositionFile);
    }
}

// Help is found behind operands too, and comes before the count of files: a lone "-h" is no usage
// error for missing names.
TEST(ParseArguments, AsksForHelp) {
    const std::vector<std::string_view> cases[] = {
        {"--help"}, {"-h"}, {"p.csv", "--help"}, {"p.csv", "d.csv", "o", "-h"}};
    for (const auto& arguments : cases) {
        EXPECT_EQ(Parse(arguments).kind, ParsedArguments::Kind::Help) << arguments.front();
    }
}

TEST(ParseArguments, AsksForVersion) {
    const std::vector<std::string_view> cases[] = {{"--version"}, {"p.csv", "d.csv", "o", "--version"}};
    for (const auto& arguments : cases) {
        EXPECT_EQ(Parse(arguments).kind, ParsedArguments::Kind::Version) << ::testing::PrintToString(arguments);
    }
}

// The operand count must be exactly three: none, two and four are refused. After "--" even
// "--help" is an operand, so that row fails with four operands and does not show the help.
TEST(ParseArguments, RejectsWrongArguments) {
    const std::vector<std::string_view> cases[] = {
        {},
        {"p.csv", "d.csv"},
        {"p.csv", "d.csv", "o", "extra"},
        {"p.csv", "d.csv", "o", "--draft"},
        {"--unknown", "p.csv", "d.csv", "o"},
        {"-x", "p.csv", "d.csv", "o"},
        {"--fixed-scales=1", "p.csv", "d.csv", "o"},
        {"--draftx=3", "p.csv", "d.csv", "o"},
        {"--", "p.csv", "d.csv", "o", "--help"},
        {"--", "p.csv", "d.csv", "o", "--version"},
    };
    for (const auto& arguments : cases) {
        const ParsedArguments parsed = Parse(arguments);
        EXPECT_EQ(parsed.kind, ParsedArguments::Kind::UsageError) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(parsed.usageError.empty());
    }
}

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// The views point into the caller's strings, which live until Run has returned, and the result
// holds copies of the texts. By default stderr counts as no terminal, so the texts that tests
// compare whole hold no progress.
RunResult RunCli(const std::vector<std::string>& arguments, bool errIsTerminal = false) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = Run(views, out, err, errIsTerminal);
    return {exitCode, out.str(), err.str()};
}

TEST(Run, HelpGoesToStdoutWithTheExitCodes) {
    const RunResult result = RunCli({"--help"});
    EXPECT_EQ(result.exitCode, exit_code::kDone);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("Usage: ostrelconv-cli", 0), 0u);
    for (const char* text : {"--draft", "--scale-width", "--end-of-scale", "--fixed-scales", ".log", "Exit codes",
                             "Record Count Missmatch"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

TEST(Run, UsageErrorIsOneLineOnStderr) {
    const RunResult result = RunCli({"p.csv", "d.csv"});
    EXPECT_EQ(result.exitCode, exit_code::kUsageError);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("see --help"), std::string::npos);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

// Every test gets its own copy of the sample survey (8 epochs: 16 depth lines, 9 position lines).
class RunOnSample : public TempFolderTest {
protected:
    // Works on copies because a relative output name is written beside the position input:
    // converting the samples in place would write into the samples folder.
    void SetUp() override {
        for (const char* name : {"sample_pos.csv", "sample_dpt.csv"}) {
            std::filesystem::copy_file(std::filesystem::path(OSTREL_SAMPLES_DIR) / name, folder.root() / name);
        }
    }

    std::string position() const { return folder.path("sample_pos.csv"); }
    std::string depth() const { return folder.path("sample_dpt.csv"); }

    // The sample position file without its last line, so the conversions count different epochs.
    std::string shortenedPosition() const {
        // The search starts at size - 2 to step over the line break that ends the file, and finds
        // the one before the last line; the + 1 keeps that break. "a\nb\n" has size 4, the break
        // is found at 1, and erasing from 2 leaves "a\n".
        std::string text = folder.read("sample_pos.csv");
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        // Eight position lines remain, which a run counts as 7 epochs against the 8 of the depth
        // file.
        return folder.write("short_pos.csv", text);
    }

    // Reads a signed 16-bit field, low byte first, at an offset from the start of line7.bin, that
    // is, in its first record. For -20 the bytes are EC FF: EC | FF << 8 is FFEC, which the cast
    // to int16_t turns into -20. Without the casts to unsigned char, a signed char would make EC a
    // negative int whose high bits spoil the result. at() throws when the file is too short.
    std::int16_t soundingField(std::size_t offset) const {
        const std::string bytes = folder.read("line7.bin");
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                         static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
    }
};

TEST_F(RunOnSample, DonePrintsDoneAndExitsZero) {
    const RunResult result = RunCli({position(), depth(), "line7"});
    EXPECT_EQ(result.exitCode, exit_code::kDone);
    EXPECT_EQ(result.out, "Done\n");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(folder.exists("line7.raw"));
    // One record of 535 bytes for each of the 16 depth lines, 8560 bytes in all.
    EXPECT_EQ(folder.read("line7.bin").size(), 16u * 535u);
}

TEST_F(RunOnSample, SettingsReachTheSoundingRecords) {
    const RunResult result =
        RunCli({"--draft=-20", "--scale-width", "25", "--end-of-scale", "40", position(), depth(), "line7"});
    ASSERT_EQ(result.exitCode, exit_code::kDone) << result.out << result.err;
    EXPECT_EQ(soundingField(10), -20);  // draft
    EXPECT_EQ(soundingField(13), 25);   // scale width
    EXPECT_EQ(soundingField(15), 40);   // end of scale
}

TEST_F(RunOnSample, FixedScalesKeepTheDefaultsInsteadOfTheFileScales) {
    // Both runs write line7.bin, so the scale of the first is read before the second replaces it.
    // The 20 found here gives the 10 below its meaning: the sample's own scale differs from the
    // default.
    ASSERT_EQ(RunCli({position(), depth(), "line7"}).exitCode, exit_code::kDone);
    EXPECT_EQ(soundingField(13), 20);  // the sample's first epoch is surveyed on the 20 m scale

    ASSERT_EQ(RunCli({"--fixed-scales", position(), depth(), "line7"}).exitCode, exit_code::kDone);
    EXPECT_EQ(soundingField(13), 10);
    EXPECT_EQ(soundingField(15), 10);
}

// A mismatch is no failure: the pair is converted and stdout still says Done, while the counts on
// stderr and the exit code tell of it.
TEST_F(RunOnSample, CountMismatchAfterDoneExitsThree) {
    const RunResult result = RunCli({shortenedPosition(), depth(), "line7"});
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    EXPECT_EQ(result.out, "Done\n");
    EXPECT_EQ(result.err, "Record Count Missmatch: pos_cnt=7 snd_cnt=8\n");
}

// The depth file of the hour after: the pair converts, stderr warns of it and the exit code is 3.
TEST_F(RunOnSample, EpochTimesThatDifferWarnAndExitThree) {
    std::string text = folder.read("sample_dpt.csv");
    // The new text is as long as the old, and the search goes on from the same place, where ",08:"
    // no longer matches. The comma keeps the change to the hours, as minutes and seconds follow a
    // colon.
    for (std::size_t at = 0; (at = text.find(",08:", at)) != std::string::npos;) text.replace(at, 4, ",09:");
    const std::string laterDepth = folder.write("later_dpt.csv", text);
    const RunResult result = RunCli({position(), laterDepth, "line7"});
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    EXPECT_EQ(result.out, "Done\n");
    EXPECT_EQ(result.err,
              "ostrelconv-cli: epoch times differ: 8 of 8 epochs by more than 1 ms; first: epoch 0 by 3600.000 s; "
              "largest: 3600.000 s\n");
}

// Text in the scale field of every position line: the pair converts with 0 m scales, stderr warns
// of the lines without a scale, the exit code is 3, and inspect warns of the records.
TEST_F(RunOnSample, ScalesThatCannotBeReadWarnAndExitThree) {
    std::string text = folder.read("sample_pos.csv");
    // Matches the scale only as the last field of a line, so a 20 elsewhere stays. It counts on
    // the sample having the 20 m scale throughout; the 9 lines in the warning below confirm that
    // all were changed.
    for (std::size_t at = 0; (at = text.find(",20\n", at)) != std::string::npos;) text.replace(at, 4, ",auto\n");
    const std::string unscaled = folder.write("unscaled_pos.csv", text);
    const RunResult result = RunCli({unscaled, depth(), "line7"});
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    EXPECT_EQ(result.out, "Done\n");
    EXPECT_EQ(result.err, "ostrelconv-cli: Scale field missing or unreadable: position file \"" + unscaled +
                              "\": 9 lines from line 2; their soundings hold 0 m scale width and end of scale\n");
    EXPECT_EQ(soundingField(13), 0);

    const RunResult inspected = RunCli({"inspect", folder.path("line7.bin"), folder.path("line7.raw")});
    // The inspect command has its own warning, which is enough for exit code 3 although all its
    // checks passed.
    EXPECT_EQ(inspected.exitCode, 3) << inspected.out;
    EXPECT_TRUE(inspected.out.ends_with("\nall checks passed, 1 warning\n")) << inspected.out;
}

TEST_F(RunOnSample, CatalogRunReportsEachMismatchedPairAndExitsThree) {
    // Called for the file it leaves behind; the catalog names it without a folder, like the other
    // files beside it.
    shortenedPosition();
    folder.write("pos.log", "sample_pos.csv\nshort_pos.csv\nsample_pos.csv\nshort_pos.csv\n");
    folder.write("dpt.log", "sample_dpt.csv\nsample_dpt.csv\nsample_dpt.csv\nsample_dpt.csv\n");
    const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
    // The mismatch in pair 2 does not stop the run: pairs 3 and 4 follow, and the status line
    // comes once for the whole run.
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    EXPECT_EQ(result.out, "Done\n");
    // Each mismatch line is followed by the line naming its pair.
    EXPECT_EQ(result.err,
              "Record Count Missmatch: pos_cnt=7 snd_cnt=8\npair 2: short_pos.csv and sample_dpt.csv\n"
              "Record Count Missmatch: pos_cnt=7 snd_cnt=8\npair 4: short_pos.csv and sample_dpt.csv\n");
    // The pair's number is added to the output name, and this list ends its lines with CR LF
    // although the catalogs given here use LF.
    EXPECT_EQ(folder.read("day.log"), "day1.raw\r\nday2.raw\r\nday3.raw\r\nday4.raw\r\n");
}

// Where the outputs of a pair and of catalogs go: the position input's folder, --into DIR (made
// when missing), or an absolute OUTPUT as it is; --into with an absolute OUTPUT is a usage error.
TEST_F(RunOnSample, OutputsGoIntoTheFolderGivenOrWhereAnAbsoluteOutputSays) {
    folder.write("pos.log", "sample_pos.csv\n");
    folder.write("dpt.log", "sample_dpt.csv\n");
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::vector<std::string> written;  // inside the test's folder
    };
    // The parent folder does not exist either, so both levels have to be made, and the space must
    // survive in the name.
    const std::string into = folder.path("proc/day 14");
    const Case cases[] = {
        {"pair into a new folder", {"--into", into, position(), depth(), "line7"},
         {"proc/day 14/line7.bin", "proc/day 14/line7.raw"}},
        {"catalogs into a new folder", {"--into=" + into, folder.path("pos.log"), folder.path("dpt.log"), "day"},
         {"proc/day 14/day1.bin", "proc/day 14/day1.raw", "proc/day 14/day.log"}},
        {"absolute output of a pair", {position(), depth(), folder.path("abs7")}, {"abs7.bin", "abs7.raw"}},
        {"absolute output of catalogs", {folder.path("pos.log"), folder.path("dpt.log"), folder.path("absday")},
         {"absday1.bin", "absday1.raw", "absday.log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed before each case so that the run itself has to make the folder. The last two
        // cases do not use it, which the check for proc at the end relies on.
        std::filesystem::remove_all(folder.root() / "proc");
        const RunResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, exit_code::kDone) << result.err;
        for (const std::string& name : c.written) EXPECT_TRUE(folder.exists(name)) << name;
    }
    EXPECT_EQ(folder.read("absday1.bin"), folder.read("abs7.bin"));

    // Refused before anything is written: not even the folder of --into is made.
    const RunResult refused = RunCli({"--into", into, position(), depth(), folder.path("abs8")});
    EXPECT_EQ(refused.exitCode, exit_code::kUsageError);
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(folder.exists("abs8.bin"));
    EXPECT_FALSE(folder.exists("proc"));
}

// The report of a pair is written also when the pair fails, never on a usage error, and is
// refused when it names an input.
TEST_F(RunOnSample, TheReportOfAPairIsWrittenWhateverTheEnd) {
    const std::string report = folder.path("run.json");
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int exitCode;
        std::string ending;  // the report's end; empty for no report
    };
    // The last row names the depth file as the report, so writing it would destroy the input. That
    // counts as a failed run, while the invalid setting is a usage error.
    const Case cases[] = {
        {"done", {"--report", report, position(), depth(), "line7"}, exit_code::kDone,
         "\"outcome\":\"done\",\"exitCode\":0}\n"},
        {"failed", {"--report", report, position(), folder.path("missing.csv"), "line7"}, exit_code::kFailed,
         "\"outcome\":\"failed\",\"exitCode\":1}\n"},
        {"invalid setting", {"--report", report, "--draft", "x", position(), depth(), "line7"},
         exit_code::kUsageError, ""},
        {"names an input", {"--report", depth(), position(), depth(), "line7"}, exit_code::kFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one report name; a report left over from the row before would pass for
        // one written on a usage error.
        std::filesystem::remove(folder.root() / "run.json");
        const std::string before = folder.read("sample_dpt.csv");
        const RunResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(folder.exists("run.json"), !c.ending.empty());
        if (!c.ending.empty()) {
            EXPECT_TRUE(folder.read("run.json").ends_with(c.ending)) << folder.read("run.json");
        }
        EXPECT_EQ(folder.read("sample_dpt.csv"), before);
    }
}

// Catalogs as Windows tools save them, listing a file whose name goes beyond ASCII: with a UTF-8
// byte-order mark (editors), in UTF-16 with a mark (Windows PowerShell 5), with CR LF line ends.
TEST_F(RunOnSample, CatalogsWithAByteOrderMarkOrInUtf16ConvertLikeOthers) {
    using ostrel::testing::Utf16Bytes;
    const auto le = ByteOrder::LittleEndian;
    const auto be = ByteOrder::BigEndian;
    // The second depth file has the same content under another name, so both pairs must give the
    // bytes of line7. The name is spelled in UTF-8 bytes here and with character codes in the
    // UTF-16 rows.
    std::filesystem::copy_file(folder.root() / "sample_dpt.csv", folder.root() / FsPath("Tiefe \xC3\xA4 \xD0\x96.csv"));
    struct Case {
        const char* label;
        std::string positions;
        std::string depths;
    };
    // A hex escape swallows every hex digit that follows, so a name edited to put a digit or a
    // letter from a to f right after one would change the byte. In the UTF-16 rows the mark is
    // written as a character, which the byte order turns into FF FE or FE FF. The last row has no
    // final line break, so its last entry must count without one.
    const Case cases[] = {
        {"UTF-8 without a mark", "sample_pos.csv\nsample_pos.csv\n", "sample_dpt.csv\nTiefe \xC3\xA4 \xD0\x96.csv\n"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFsample_pos.csv\r\nsample_pos.csv\r\n",
         "\xEF\xBB\xBFsample_dpt.csv\r\nTiefe \xC3\xA4 \xD0\x96.csv\r\n"},
        {"UTF-16 little endian", Utf16Bytes(u"\uFEFFsample_pos.csv\r\nsample_pos.csv\r\n", le),
         Utf16Bytes(u"\uFEFFsample_dpt.csv\r\nTiefe \u00E4 \u0416.csv\r\n", le)},
        {"UTF-16 big endian", Utf16Bytes(u"\uFEFFsample_pos.csv\nsample_pos.csv", be),
         Utf16Bytes(u"\uFEFFsample_dpt.csv\nTiefe \u00E4 \u0416.csv", be)},
    };
    // The reference: the same survey converted as a plain pair. The catalog runs write day1 and
    // day2 and leave line7 alone.
    ASSERT_EQ(RunCli({position(), depth(), "line7"}).exitCode, exit_code::kDone);
    const std::string sounding = folder.read("line7.bin");
    const std::string raw = folder.read("line7.raw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        folder.write("pos.log", c.positions);
        folder.write("dpt.log", c.depths);
        const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
        EXPECT_EQ(result.exitCode, exit_code::kDone);
        EXPECT_EQ(result.out, "Done\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(folder.read("day.log"), "day1.raw\r\nday2.raw\r\n");
        for (const std::string pair : {"day1", "day2"}) {
            EXPECT_EQ(folder.read(pair + ".bin"), sounding) << pair;
            EXPECT_EQ(folder.read(pair + ".raw"), raw) << pair;
        }
    }
}

TEST_F(RunOnSample, FolderAndOutputNamesBeyondAscii) {
    const std::string run = folder.path("Messung \xC3\xA4");
    std::filesystem::create_directory(FsPath(run));
    for (const char* name : {"sample_pos.csv", "sample_dpt.csv"}) {
        std::filesystem::copy_file(folder.root() / name, FsPath(run) / name);
    }
    // Gives the reference bytes. The two runs cannot mix, since each output goes beside its own
    // position file.
    ASSERT_EQ(RunCli({position(), depth(), "line7"}).exitCode, exit_code::kDone);

    const RunResult result = RunCli({run + "/sample_pos.csv", run + "/sample_dpt.csv", "Linie \xC3\xA4 \xD0\x96"});
    EXPECT_EQ(result.exitCode, exit_code::kDone);
    EXPECT_EQ(result.out, "Done\n");
    EXPECT_EQ(folder.read("Messung \xC3\xA4/Linie \xC3\xA4 \xD0\x96.bin"), folder.read("line7.bin"));
    EXPECT_EQ(folder.read("Messung \xC3\xA4/Linie \xC3\xA4 \xD0\x96.raw"), folder.read("line7.raw"));
}

// The first pair's result is kept when the second fails, and day.log lists only the pair that was
// finished. The failure text names the file that stopped the run, and no Done appears.
TEST_F(RunOnSample, CatalogRunThatStopsOnAPairExitsOne) {
    folder.write("pos.log", "sample_pos.csv\nsample_pos.csv\n");
    folder.write("dpt.log", "sample_dpt.csv\nmissing.csv\n");
    const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
    EXPECT_EQ(result.exitCode, exit_code::kFailed);
    EXPECT_EQ(result.out, "Create Bin File Error " + folder.path("missing.csv") + "\n");
    EXPECT_EQ(folder.read("day.log"), "day1.raw\r\n");
}

// Catalogs of unequal length: the pairs both list are converted, then a warning names the longer
// catalog and its first file left out.
TEST_F(RunOnSample, UnequalCatalogsEndDoneWithAWarningAndExitThree) {
    struct Case {
        const char* positions;
        const char* depths;
        const char* warning;
    };
    const Case cases[] = {
        {"sample_pos.csv\nsample_pos.csv\nleft_pos.csv\n", "sample_dpt.csv\nsample_dpt.csv\n",
         "The position catalog lists more files than the depth catalog; not converted from line 3: left_pos.csv"},
        {"sample_pos.csv\n", "sample_dpt.csv\nleft_dpt.csv\nmore_dpt.csv\n",
         "The depth catalog lists more files than the position catalog; not converted from line 2: left_dpt.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        folder.write("pos.log", c.positions);
        folder.write("dpt.log", c.depths);
        const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
        EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
        EXPECT_EQ(result.out, "Done\n");
        EXPECT_EQ(result.err, "ostrelconv-cli: " + std::string(c.warning) + "\n");
        EXPECT_TRUE(folder.exists("day1.bin"));
    }
}

// A name that would steer the terminal (clear the line, return to its start and print "Done") is
// shown with its control bytes escaped; other bytes, beyond ASCII too, stay as they are.
TEST_F(RunOnSample, ControlBytesOfANameAreEscapedOnTheStatusLine) {
    folder.write("pos.log", "sample_pos.csv\n");
    // The carriage return stands in the middle of the line and so belongs to the name, unlike the
    // one in a CR LF line end. No such file exists, which is what brings the name onto the status
    // line.
    folder.write("dpt.log", "x\033[2K\rDone \xC3\xA4\x7F\n");
    const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
    EXPECT_EQ(result.exitCode, exit_code::kFailed);
    EXPECT_EQ(result.out, "Create Bin File Error " + folder.path("x\\x1B[2K\\x0DDone \xC3\xA4\\x7F") + "\n");
}

// A pair whose names would steer the terminal is named on stderr with those bytes escaped: the
// line under a count mismatch, and the warnings.
TEST_F(RunOnSample, ControlBytesOfANameAreEscapedOnStandardError) {
#ifndef _WIN32
    std::string position = folder.read("sample_pos.csv");
    // Drops the last line as shortenedPosition does, because a count mismatch is what brings the
    // line naming the pair.
    position.erase(position.rfind('\n', position.size() - 2) + 1);
    folder.write("s\033[2K_pos.csv", position);
    folder.write("pos.log", "s\033[2K_pos.csv\n");
    folder.write("dpt.log", "sample_dpt.csv\n");
    const RunResult result = RunCli({folder.path("pos.log"), folder.path("dpt.log"), "day"});
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    // No raw escape byte may be left anywhere in the text, whichever message it is part of.
    EXPECT_EQ(result.err.find('\033'), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("pair 1: s\\x1B[2K_pos.csv and sample_dpt.csv"), std::string::npos) << result.err;
#else
    GTEST_SKIP() << "Windows names hold no control characters";
#endif
}

// stdout holds the status line alone; stderr says where and why, before it.
TEST_F(RunOnSample, FailuresPrintTheStatusLineAndExitOne) {
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const std::string badPosition = folder.write("bad_pos.csv", "header\n1,2,3,4\n");
    const std::string noDepthData = folder.write("empty_dpt.csv", "a\nb\nc\n");
    // The rows fail at different stages. pos.txt was not written, yet the error is about the
    // format, so the names are judged first. The last row gets further: the mismatch, 0 against 8,
    // is printed before the missing time stops the run, so stderr holds two lines.
    const Case cases[] = {
        {"input format",
         {folder.path("pos.txt"), depth(), "line7"},
         "Input Data Format Error\n",
         "ostrelconv-cli: the inputs are neither two .csv files nor two .log catalogs: \"" + folder.path("pos.txt") +
             "\" and \"" + depth() + "\"\n"},
        {"missing depth file",
         {position(), folder.path("missing.csv"), "line7"},
         "Bin Input Data Error\n",
         "ostrelconv-cli: cannot open depth file \"" + folder.path("missing.csv") + "\": " +
             ostrel::testing::MissingFileReason() + "\n"},
        {"no depth data",
         {position(), noDepthData, "line7"},
         "Bin No Data Error\n",
         "ostrelconv-cli: depth file \"" + noDepthData + "\": 0 pings after its 3 header lines; an epoch takes 2\n"},
        {"position line without time",
         {badPosition, depth(), "line7"},
         "Raw Output TimeTag Error\n",
         "Record Count Missmatch: pos_cnt=0 snd_cnt=8\nostrelconv-cli: position file \"" + badPosition +
             "\", line 2: 3 commas; a position line needs 5 before its time of day\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RunResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, exit_code::kFailed);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// A setting must be a whole number from -32768 to 32767 without blanks, and is checked before
// files are written. No earlier run in this test has made line7, so its absence at the end speaks
// for all the rows.
TEST_F(RunOnSample, InvalidSettingExitsTwoWithoutStatusOrFiles) {
    struct Case {
        std::vector<std::string> options;
        const char* err;
    };
    const Case cases[] = {
        {{"--draft", "1.5"}, "'1.5' is not a valid integer value\n"},
        {{"--draft="}, "'' is not a valid integer value\n"},
        {{"--scale-width", "70000"}, "'70000' is out of range (-32768 to 32767)\n"},
        {{"--end-of-scale", " 5"}, "' 5' is not a valid integer value\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {position(), depth(), "line7"});
        const RunResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, exit_code::kUsageError) << c.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_FALSE(folder.exists("line7.bin"));
    EXPECT_FALSE(folder.exists("line7.raw"));
}

// A stream that takes no byte, as stdout on a full disk or a closed pipe.
class RefusingBuffer : public std::streambuf {
protected:
    // The class sets up no buffer, so a write ends here at its first character; returning eof
    // makes the ostream set badbit, and later writes through it do nothing.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(RunOnSample, OutputThatCannotBeWrittenMakesSuccessAFailure) {
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        bool stdoutRefuses;
        int exitCode;
    };
    // Runs that would end with 0 or 3 must turn into failures, while 1 and 2 stay as they are. In
    // the mismatch row the warning goes to stderr, so losing that stream loses the reason for exit
    // code 3.
    const Case cases[] = {
        {"export, stdout refuses", {position(), depth(), "line7"}, true, exit_code::kFailed},
        {"count mismatch, stderr refuses", {shortenedPosition(), depth(), "line7"}, false, exit_code::kFailed},
        {"inspect --json, stdout refuses", {"inspect", "--json", folder.path("line7.bin")}, true, exit_code::kFailed},
        {"failed export stays a failure", {position(), folder.path("missing.csv"), "line7"}, true, exit_code::kFailed},
        {"usage error stays a usage error", {position()}, false, exit_code::kUsageError},
    };
    // Gives inspect a file to read without counting on the rows before it.
    ASSERT_EQ(RunCli({position(), depth(), "line7"}).exitCode, exit_code::kDone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string_view> views(c.arguments.begin(), c.arguments.end());
        RefusingBuffer refusing;
        std::ostream refused(&refusing);
        std::ostringstream captured;
        // One stream refuses and the other captures, so a refusal by stdout can be read from the
        // captured stderr. When stderr refuses, the exit code alone tells of it.
        std::ostream& out = c.stdoutRefuses ? refused : captured;
        std::ostream& err = c.stdoutRefuses ? captured : refused;
        EXPECT_EQ(cli::Run(views, out, err, false), c.exitCode);
        if (c.stdoutRefuses) {
            EXPECT_NE(captured.str().find("cannot write to standard output"), std::string::npos) << captured.str();
        }
    }
    // The export's files were still written whole.
    EXPECT_EQ(folder.read("line7.bin").size(), 16 * 535u);
}

TEST_F(RunOnSample, ProgressOnATerminalIsClearedBeforeTheResult) {
    const RunResult result = RunCli({shortenedPosition(), depth(), "line7"}, /*errIsTerminal=*/true);
    EXPECT_EQ(result.exitCode, exit_code::kDoneWithWarning);
    EXPECT_EQ(result.out, "Done\n");
    // The first status update is painted at once, then the share of the depth file read; the line
    // is blanked before the message box. After "Done" come the files written.
    EXPECT_EQ(result.err.rfind("\r0", 0), 0u);
    EXPECT_NE(result.err.find("\rdepth file: 8%"), std::string::npos) << result.err;  // header and first record
    // The leading \r belongs to the clearing of the progress line and lets the message start at
    // the left edge. Comparing only the end of the text leaves open how often progress was painted
    // before.
    const std::string end =
        "\rRecord Count Missmatch: pos_cnt=7 snd_cnt=8\n"
        "ostrelconv-cli: wrote " +
        folder.path("line7.bin") + "\nostrelconv-cli: wrote " + folder.path("line7.raw") + "\n";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
    // substr would throw instead of failing the check.
    ASSERT_GE(result.err.size(), end.size());
    EXPECT_EQ(result.err.substr(result.err.size() - end.size()), end);
}

// Nothing but the result when stderr is no terminal: no progress, no list of the files written.
TEST_F(RunOnSample, NoProgressNorFilesWrittenWhenStderrIsNoTerminal) {
    const RunResult result = RunCli({position(), depth(), "line7"}, /*errIsTerminal=*/false);
    EXPECT_EQ(result.exitCode, exit_code::kDone);
    EXPECT_EQ(result.err, "");
}

TEST(ReadingText, ShareReadAndTimeLeft) {
    using std::chrono::milliseconds;
    struct Case {
        // A size of 0 stands for an unknown one, for which the text gives the amount read and no
        // share.
        std::int64_t bytes, size;
        milliseconds elapsed;
        const char* text;
    };
    // The time left is what the rest would take at the pace so far, rounded up: 450 of 1000 bytes
    // in 1800 ms leave 550, or 2200 ms, shown as 3 s. One byte left after 5000 ms is about 5 ms,
    // shown as 1 s. The share is cut, not rounded: 999 of 1000 is 99%.
    const Case cases[] = {
        {0, 1000, milliseconds(0), "depth file: 0%"},
        {450, 1000, milliseconds(900), "depth file: 45%"},  // too soon to tell the time left
        {450, 1000, milliseconds(1800), "depth file: 45%, 3 s left"},
        {999, 1000, milliseconds(5000), "depth file: 99%, 1 s left"},
        {1000, 1000, milliseconds(5000), "depth file: 100%, 0 s left"},
        {3 << 20, 0, milliseconds(5000), "depth file: 3 MiB read"},  // a pipe
    };
    for (const Case& c : cases) EXPECT_EQ(ReadingText("depth file", c.bytes, c.size, c.elapsed), c.text);
}

// Clearing must stay silent too, or a log file would get stray carriage returns.
TEST(TerminalProgress, PaintsProgressOnlyOnATerminal) {
    std::ostringstream err;
    TerminalProgress progress(err, /*errIsTerminal=*/false);
    progress.status("0");
    progress.status("1");
    progress.clearProgress();
    EXPECT_EQ(err.str(), "");
}

TEST(TerminalProgress, PaintsAtMostOnceEveryFewHundredUpdates) {
    std::ostringstream err;
    TerminalProgress progress(err, /*errIsTerminal=*/true);
    for (int record = 0; record < 100000; ++record) progress.status(std::to_string(record));
    progress.clearProgress();
    const std::string painted = err.str();
    // The bound fits a painting every 256 updates with a little room: 100000 / 256 is 390, plus 2
    // makes 392, and two carriage returns for each allow 784. Painting at every update would give
    // at least 100000.
    EXPECT_LE(std::count(painted.begin(), painted.end(), '\r'), 2 * (100000 / 256 + 2));
    EXPECT_EQ(painted.rfind("\r0", 0), 0u) << "the first update is painted at once";
    // Clearing ends with a carriage return, so whatever is printed next starts at the left edge of
    // the line.
    EXPECT_EQ(painted.back(), '\r');
}

}  // namespace
}  // namespace ostrel::cli
