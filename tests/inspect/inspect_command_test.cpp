/*
 * Runs the inspect command in-process and checks what a user or script sees: the exit code, the
 * text or JSON on standard output, the messages on standard error and the echogram file. The
 * fixture writes one good export and two altered sounding files into a temporary folder; tests
 * pass their paths to RunCli and search the captured streams. Written echograms are decoded again
 * and compared with the image computed directly. The remaining tests guard the files themselves:
 * inputs must survive a mistaken output name, temporary files must not stay behind, and unusual
 * bytes must come out escaped.
 */
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/inspect_command.h"
#include "decoded_png.h"
#include "inspect/echogram.h"
#include "sounding/sounding_record.h"
#include "support/temp_folder.h"
#include "synthetic_files.h"
#include "text/utf8.h"

namespace ostrel::cli {
namespace {

using ostrel::testing::DecodedPng;
using ostrel::testing::DecodePng;
using ostrel::testing::TempFolderTest;

// 10:00:00.000 in milliseconds, the same moment as the 36000.0 seconds that the raw survey file
// below starts with.
constexpr std::int32_t kTen = 10 * 3600 * 1000;

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// ostrelconv-cli with the given arguments, in-process.
CliResult RunCli(const std::vector<std::string>& arguments) {
    // The views point into the strings of arguments, which the caller keeps alive until Run
    // returns.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out, err;
    CliResult result;
    result.exitCode = Run(views, out, err, false);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Sample 100 is the strongest at 60 and the others are 0 or 1, so row 100 of the echogram must be
// black.
std::int16_t Bottom(int k) {
    return k == 100 ? 60 : static_cast<std::int16_t>(k % 2);
}

// A sounding file and a raw survey file of one export: 3 epochs, and the raw survey file's
// position at the end of the run.
class InspectCommand : public TempFolderTest {
protected:
    // Records alternate between H and L, so record 1, which starts at byte kRecordSize, is the L
    // record of epoch 0. Clearing its channel flag gives that epoch two H records and fails the
    // channel pairs check. Clearing its end of scale instead leaves every check passed, with one
    // warning. Tests that expect "epoch 0" or "record 1" in a message rely on this choice of
    // record.
    InspectCommand() {
        folder.write("run.bin", ostrel::testing::SoundingFile(3, kTen, Bottom, Bottom));
        folder.write("run.raw", ostrel::testing::RawSurveyFile({36000.0, 36000.5, 36001.0, 36001.5}));
        std::string damaged = ostrel::testing::SoundingFile(3, kTen, Bottom, Bottom);
        damaged[sounding::kRecordSize + sounding::kChannelFlagOffset] = 0;
        folder.write("damaged.bin", damaged);
        std::string unscaled = ostrel::testing::SoundingFile(3, kTen, Bottom, Bottom);
        sounding::StoreInt16(reinterpret_cast<unsigned char*>(unscaled.data()) + sounding::kRecordSize +
                                 sounding::kEndOfScaleOffset,
                             0);
        folder.write("unscaled.bin", unscaled);
    }
    // These two members are set before the constructor's body runs; they hold paths, and the files
    // appear when the body writes them.
    std::string bin = folder.path("run.bin");
    std::string raw = folder.path("run.raw");
};

TEST_F(InspectCommand, ExitCodeTellsPassedFailedUnreadableWarnedAndUsage) {
    // kUsage is a label for the table, not an exit code. Wrong usage and an unreadable file both
    // end with 2, so the loop maps kUsage to 2 and tells the two apart by the hint to the help on
    // standard error.
    enum Outcome { kPassed = 0, kFailed = 1, kUnreadable = 2, kWarned = 3, kUsage = 4 };
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        Outcome outcome;
    };
    const std::string damaged = folder.path("damaged.bin");
    const std::string missing = folder.path("missing.bin");
    const std::string png = folder.path("e.png");
    const std::string unscaled = folder.path("unscaled.bin");
    // With several files the worst outcome decides: a warned file beside a damaged one gives 1,
    // and a damaged file beside a missing one gives 2, whichever is named first.
    const Case cases[] = {
        {"one export", {"inspect", bin, raw}, kPassed},
        {"upper-case extension", {"inspect", folder.write("RUN2.BIN", folder.read("run.bin"))}, kPassed},
        {"json", {"inspect", "--json", bin}, kPassed},
        {"help", {"inspect", "--help"}, kPassed},
        {"a record without a scale", {"inspect", unscaled}, kWarned},
        {"a record without a scale, json", {"inspect", "--json", unscaled, raw}, kWarned},
        {"echogram of a file with a record without a scale", {"inspect", "--echogram", png, unscaled}, kWarned},
        {"a record without a scale beside a damaged file", {"inspect", unscaled, damaged}, kFailed},
        {"damaged sounding file", {"inspect", damaged}, kFailed},
        {"damaged beside a good one", {"inspect", bin, damaged}, kFailed},
        {"missing file", {"inspect", missing}, kUnreadable},
        {"missing beside a damaged one", {"inspect", damaged, missing}, kUnreadable},
        {"no file", {"inspect"}, kUsage},
        {"unknown extension", {"inspect", folder.path("run.csv")}, kUsage},
        {"unknown option", {"inspect", "--colour", bin}, kUsage},
        {"channel without echogram", {"inspect", "--channel", "L", bin}, kUsage},
        {"channel of two letters", {"inspect", "--echogram", png, "--channel", "HL", bin}, kUsage},
        {"echogram of a raw survey file", {"inspect", "--echogram", png, raw}, kUsage},
        {"echogram of two files", {"inspect", "--echogram", png, bin, bin}, kUsage},
        {"echogram with json", {"inspect", "--json", "--echogram", png, bin}, kUsage},
        {"echogram without its file name", {"inspect", bin, "--echogram"}, kUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.outcome == kUsage ? 2 : static_cast<int>(c.outcome)) << result.out << result.err;
        EXPECT_EQ(result.err.find("see inspect --help") != std::string::npos, c.outcome == kUsage) << result.err;
    }
}

// A device of endless zeros (a link named .bin, as a mistyped path may give) fails its first
// record at once, for the checks and for the echogram.
TEST_F(InspectCommand, EndlessDeviceFailsAtItsFirstRecord) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so on Windows the rest is compiled but not run.
    GTEST_SKIP() << ostrel::testing::kNoSymbolicLinksOnWindows;
#endif
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    std::filesystem::create_symlink("/dev/zero", folder.root() / "zero.bin");
    const CliResult report = RunCli({"inspect", folder.path("zero.bin")});
    // Exit code 1, not 2: the device can be read, but its content fails the checks. Reading has to
    // stop at record 0, since the zeros have no end.
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_NE(report.out.find("FAILED  record headers   record 0 is not"), std::string::npos) << report.out;

    const CliResult echogram = RunCli({"inspect", "--echogram", folder.path("zero.png"), folder.path("zero.bin")});
    EXPECT_EQ(echogram.exitCode, 1);
    // A drawing that fails must not leave an output file, not even an empty one.
    EXPECT_FALSE(folder.exists("zero.png"));
}

TEST_F(InspectCommand, TextNamesEveryFileAndTheExportWithAlignedChecks) {
    const CliResult result = RunCli({"inspect", bin, raw});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find(bin + "  (sounding file)"), std::string::npos);
    EXPECT_NE(result.out.find(raw + "  (raw survey file)"), std::string::npos);
    EXPECT_NE(result.out.find(bin + " + " + raw + "  (one export)"), std::string::npos);
    EXPECT_NE(result.out.find("first time       10:00:00.000"), std::string::npos) << result.out;
    // Three epochs give three soundings; the fourth time in the raw survey file is the end of the
    // run and is not counted here.
    EXPECT_NE(result.out.find("pos_cnt=3 snd_cnt=3"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with("\nall checks passed\n"));

    // Within the sounding file's section every value and every check detail starts in one column.
    std::istringstream lines(result.out.substr(0, result.out.find("\n\n")));
    std::string line;
    // The first line names the file and has no label or value, so it is read and dropped before
    // the comparison.
    std::getline(lines, line);
    std::size_t column = std::string::npos;
    while (std::getline(lines, line)) {
        // A passed check begins with "  ok", and these four characters are skipped so that the
        // check's name is taken as the label. On other lines the label is the first text.
        const std::size_t label = line.find_first_not_of(' ', line.starts_with("  ok") ? 4 : 0);
        // A label ends at the first double blank, because a single blank may be part of it, as in
        // "first time". The value is the next character after that gap that is not a blank.
        const std::size_t value = line.find_first_not_of(' ', line.find("  ", label));
        // The first line read sets the column that the later ones are held to.
        if (column == std::string::npos) column = value;
        EXPECT_EQ(value, column) << line;
    }
}

// Records without a scale pass with a warning: a WARN line naming the first, and the verdict
// counts the warnings; the JSON marks the check and counts them too.
TEST_F(InspectCommand, RecordsWithoutAScaleAreAWarning) {
    const CliResult text = RunCli({"inspect", folder.path("unscaled.bin"), raw});
    // A warning has its own exit code, so a script can tell it from a clean pass (0) and from a
    // failed check (1).
    EXPECT_EQ(text.exitCode, 3);
    EXPECT_NE(text.out.find("\n  WARN    scales           1 record has 0 m scale width or end of scale; first: "
                            "record 1\n"),
              std::string::npos)
        << text.out;
    EXPECT_TRUE(text.out.ends_with("\nall checks passed, 1 warning\n")) << text.out;

    // The check is both passed and warned in the JSON, so a reader that looks at "passed" alone
    // does not see the warning.
    const CliResult json = RunCli({"inspect", "--json", folder.path("unscaled.bin")});
    EXPECT_NE(json.out.find("{\"name\":\"scales\",\"passed\":true,\"warned\":true,"), std::string::npos) << json.out;
    EXPECT_TRUE(json.out.ends_with("\"passed\":true,\"warnings\":1}\n")) << json.out;

    const CliResult echogram = RunCli({"inspect", "--echogram", folder.path("e.png"), folder.path("unscaled.bin")});
    // When an echogram is drawn, the warning goes to standard error instead of into the report.
    EXPECT_NE(echogram.err.find(": WARN scales: 1 record has 0 m scale width"), std::string::npos) << echogram.err;
}

TEST_F(InspectCommand, FailedCheckIsNamedWithWhereItFailed) {
    const CliResult result = RunCli({"inspect", folder.path("damaged.bin")});
    // The cleared flag of record 1 spoils the first pair, hence epoch 0.
    EXPECT_NE(result.out.find("FAILED  channel pairs"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("first: epoch 0"), std::string::npos) << result.out;
}

TEST_F(InspectCommand, JsonHoldsTheSummaryAndEscapesPaths) {
#ifdef _WIN32
    // A Windows file name cannot hold a quotation mark, but every path holds backslashes.
    const std::string name = "a b.bin";
    const std::string escapedName = "\\\\a b.bin\"";
#else
    const std::string name = "a\"b.bin";
    const std::string escapedName = "a\\\"b.bin\"";
#endif
    // The content is that of the good file, so this entry supplies the summary values below, while
    // damaged.bin makes the run fail.
    const std::string quoted = folder.write(name, folder.read("run.bin"));
    const CliResult result = RunCli({"inspect", "--json", quoted, folder.path("damaged.bin")});
    EXPECT_EQ(result.exitCode, 1);
    const std::string& json = result.out;
    // rfind with position 0 can match at the start alone, which makes it a test for a prefix.
    EXPECT_EQ(json.rfind("{\"files\":[{\"path\":", 0), 0u) << json;
    EXPECT_NE(json.find(escapedName), std::string::npos) << json;
    // 3 epochs of 2 channels make 6 records.
    EXPECT_NE(json.find("\"records\":6,"), std::string::npos);
    EXPECT_NE(json.find("\"first_time\":\"10:00:00.000\",\"first_time_ms\":36000000"), std::string::npos);
    EXPECT_NE(json.find("\"drafts_cm\":[{\"value\":15,\"records\":6}]"), std::string::npos);
    EXPECT_NE(json.find("{\"name\":\"channel pairs\",\"passed\":false,"), std::string::npos);
    // Both files are sounding files, so there is no raw survey file to form an export with.
    EXPECT_NE(json.find("\"exports\":[]"), std::string::npos);
    EXPECT_TRUE(
        json.ends_with("],"
                       "\"passed\":false,\"warnings\":0}\n"))
        << json;
}

TEST_F(InspectCommand, EchogramPngDecodesToTheEchogramOfTheCore) {
    // Drawing both channels shows that the option reaches the drawing: with --channel ignored, one
    // of the two comparisons would fail.
    for (const std::string channel : {"H", "L"}) {
        SCOPED_TRACE(channel);
        const std::string png = folder.path("echogram-" + channel + ".png");
        const CliResult result = RunCli({"inspect", "--echogram", png, "--channel=" + channel, bin});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The file holds 6 records, of which 3 belong to the channel drawn, one for each column.
        EXPECT_NE(result.out.find("3 records in 3 columns"), std::string::npos) << result.out;

        inspect::EchogramOptions options;
        options.channel = channel.front();
        // The reference is computed from the same file without going through a PNG, so a
        // difference points to the writing or decoding of the image, or to the options passed on.
        const inspect::Echogram expected = inspect::MakeEchogram(bin, options);
        const DecodedPng decoded = DecodePng(png);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, expected.image.width);
        EXPECT_EQ(decoded.height, expected.image.height);
        EXPECT_EQ(decoded.pixels, expected.image.pixels);
        // Pixels are stored row by row, so the index is y * width + x. The strongest sample, 100,
        // must be black; this also rules out two images that are equal but blank.
        EXPECT_EQ(decoded.pixels[(expected.plotTop + 100) * decoded.width + expected.plotLeft], 0);
    }
}

TEST_F(InspectCommand, EchogramThatCannotBeWrittenOrDrawn) {
    // On Linux /dev/full can be opened but refuses each write for want of space. The lines after
    // it name a folder as the output, an output in a folder that does not exist, and an input that
    // does not exist.
    EXPECT_EQ(RunCli({"inspect", "--echogram", "/dev/full", bin}).exitCode, 2);
    EXPECT_EQ(RunCli({"inspect", "--echogram", folder.root().string(), bin}).exitCode, 2);
    EXPECT_EQ(RunCli({"inspect", "--echogram", folder.path("none/e.png"), bin}).exitCode, 2);
    EXPECT_EQ(RunCli({"inspect", "--echogram", folder.path("e.png"), folder.path("missing.bin")}).exitCode, 2);
    const CliResult empty = RunCli({"inspect", "--echogram", folder.path("e.png"), folder.write("empty.bin", "")});
    // An empty input can be read but has nothing to draw, which is a failure (1) and not an
    // unreadable file (2).
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("holds no record of channel \"H\""), std::string::npos) << empty.err;
}

// The echogram is written beside its final name; a name that is not a PNG image, or that is the
// file being drawn, is refused before anything is read or written.
TEST_F(InspectCommand, EchogramNeverReplacesWhatItReads) {
    // The link has a .png name that differs from the input's, yet it is the same file, so
    // comparing the names would not reveal it.
    std::filesystem::create_hard_link(FsPath(bin), folder.root() / "hard-linked.png");
    const std::string binBefore = folder.read("run.bin");
    const std::string rawBefore = folder.read("run.raw");
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"arguments swapped", {"inspect", "--echogram", raw, bin}},
        {"its own input", {"inspect", "--echogram", bin, bin}},
        {"empty name", {"inspect", "--echogram", "", bin}},
        {"empty name after =", {"inspect", "--echogram=", bin}},
        {"a hard link to its input", {"inspect", "--echogram", folder.path("hard-linked.png"), bin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        // Nothing on standard output shows that the command stopped before it reported on the
        // input.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(folder.read("run.bin"), binBefore);
        EXPECT_EQ(folder.read("run.raw"), rawBefore);
    }
    // The extension may be in upper case; this run also writes an image, so the check below covers
    // a successful run as well as the refused ones.
    EXPECT_EQ(RunCli({"inspect", "--echogram", folder.path("UPPER.PNG"), bin}).exitCode, 0);
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

TEST_F(InspectCommand, EchogramNeverReplacesTheFileASymbolicLinkNames) {
#ifdef _WIN32
    GTEST_SKIP() << ostrel::testing::kNoSymbolicLinksOnWindows;
#endif
    std::filesystem::create_symlink(bin, folder.root() / "linked.png");
    const std::string binBefore = folder.read("run.bin");
    const CliResult result = RunCli({"inspect", "--echogram", folder.path("linked.png"), bin});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.read("run.bin"), binBefore);
    // The link must still be a link: putting a finished image in its place would keep the input's
    // bytes intact but lose the link.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.root() / "linked.png"));
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

TEST_F(InspectCommand, EchogramOfAFileThatFailsItsChecksIsDrawnButFails) {
    // Removing 100 bytes cuts into the third epoch's L record and leaves the records before it
    // whole.
    std::string cut = folder.read("run.bin");
    cut.resize(cut.size() - 100);
    // The echogram, as the checks, reads up to the first damaged record.
    std::string unmarked = folder.read("run.bin");
    // The last record starts kRecordSize before the end of the file; its marker is overwritten and
    // its length stays right.
    unmarked[unmarked.size() - sounding::kRecordSize + sounding::kMarkerOffset] = 'X';
    struct Case {
        const char* label;
        std::string file;
        std::string failedCheck;
    };
    const Case cases[] = {
        {"last record cut short", cut, "FAILED whole records"},
        {"last record header not as written", unmarked, "FAILED record headers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string png = folder.path("e.png");
        // Both cases use the same output name. Without this, the image of the first case could
        // pass for that of the second.
        std::filesystem::remove(png);
        const CliResult result = RunCli({"inspect", "--echogram", png, folder.write("damaged.bin", c.file)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.failedCheck), std::string::npos) << result.err;
        // The command fails, yet the image of the records before the damage is complete and can be
        // decoded.
        EXPECT_TRUE(DecodePng(png).ok);
    }
}

// Terminal control sequences (set the title, clear the screen) and bytes that are not UTF-8.
const std::string kHostile = "\x1b]0;title\x07\x1b[2J\xff\xc3";

// Inspects, as JSON and as text, a copy of run.raw named name with kHostile in place of its TND
// keyword: both fail, neither shows a control character, and each shows kHostile escaped between
// before and after.
void ExpectHostileBytesEscaped(const ostrel::testing::TempFolder& folder, const std::string& name,
                               const std::string& before, const std::string& after) {
    std::string rawText = folder.read("run.raw");
    // The first TND stands in the header, so the header check fails and its message quotes the
    // altered line. That is how the bytes reach the output.
    rawText.replace(rawText.find("TND"), 3, kHostile);
    const std::string path = folder.write(name, rawText);

    const CliResult json = RunCli({"inspect", "--json", path});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(IsValidUtf8(json.out)) << json.out;
    // The length is given because the list starts with a NUL, which would otherwise end the string
    // at once. A line feed is left out, as the JSON ends with one.
    EXPECT_EQ(json.out.find_first_of(std::string("\x00\x1b\x07\r", 4)), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(before + "\\u001b]0;title\\u0007\\u001b[2J\\\\xFF\\\\xC3" + after), std::string::npos)
        << json.out;

    const CliResult text = RunCli({"inspect", path});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.out.find_first_of(std::string("\x1b\x07", 2)), std::string::npos) << text.out;
    // In plain text both kinds of byte take the same form, a backslash, x and two hexadecimal
    // digits.
    EXPECT_NE(text.out.find(before + "\\x1B]0;title\\x07\\x1B[2J\\xFF\\xC3" + after), std::string::npos) << text.out;
}

// Text and names read from files reach a terminal with their control characters escaped, and
// JSON as valid UTF-8 whatever bytes they hold.
TEST_F(InspectCommand, AnyBytesInFilesGiveValidJsonAndHarmlessText) {
    // With a plain file name the escaped bytes can come from the file's content alone.
    ExpectHostileBytesEscaped(folder, "bad.raw", "", "");
}

TEST_F(InspectCommand, AnyBytesInFilesAndNamesGiveValidJsonAndHarmlessText) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names hold no control characters and no bytes that are not UTF-8";
#endif
    // With "bad" before and ".raw" after the bytes, the match has to be the file's name and not
    // the quoted header line.
    ExpectHostileBytesEscaped(folder, "bad" + kHostile + ".raw", "bad", ".raw");
}

}  // namespace
}  // namespace ostrel::cli
