// A single-pair export against failing disks, damaged inputs and awkward paths: it never reports
// success for a broken result, always says what failed, and never changes an input.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using testing::RecordingExport;
using testing::TempFolderTest;
using Kind = ExportReport::Outcome;

// The text of the one count mismatch box, or this when there was none or more.
const std::string kNoMessage = "(not one box)";

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops just that one. The explicit length keeps
    // the inner ones: "512\0.5" is an array of 7 chars and gives a string of 6 bytes, where a
    // plain conversion would stop after "512".
    return std::string(text, N - 1);
}

// The text expected in the mismatch box, position count first: CountMismatch(0, 2) gives
// "pos_cnt=0 snd_cnt=2".
std::string CountMismatch(int positions, int soundings) {
    return "pos_cnt=" + std::to_string(positions) + " snd_cnt=" + std::to_string(soundings);
}

// Searches the whole status history, so a Done that a later status replaced is still found.
bool WasDone(const RecordingExport& run) {
    for (const std::string& status : run.statusHistory)
        if (status == "Done") return true;
    return false;
}

// pos.csv and dpt.csv in the test's folder, outputs named line7 beside them.
class SinglePairFaultTest : public TempFolderTest {
protected:
    // Only the paths are set here. The input files do not exist until a test calls writeInputs, so
    // a test can change the request before running it.
    SinglePairFaultTest() {
        run.request.positionInput = folder.path("pos.csv");
        run.request.depthInput = folder.path("dpt.csv");
        run.request.outputName = "line7";
    }

    // A path that is missing or is not a regular file reads as empty. A missing input therefore
    // compares equal before and after the run, and a device or pipe is not opened.
    static std::string contentOf(const std::string& path) {
        return fs::is_regular_file(FsPath(path)) ? testing::ReadFile(FsPath(path)) : std::string();
    }

    void writeInputs(const std::string& position, const std::string& depth) {
        folder.write("pos.csv", position);
        folder.write("dpt.csv", depth);
    }

    // Runs the export and checks what every run must hold: the inputs are unchanged, the status
    // line says Done exactly for a success, and a success wrote the epochs it counted.
    ExportReport runExport() {
        // Both inputs are read before the export starts, because afterwards there would be nothing
        // to compare them with.
        const std::string position = contentOf(run.request.positionInput);
        const std::string depth = contentOf(run.request.depthInput);
        const ExportReport outcome = run.execute();
        EXPECT_EQ(contentOf(run.request.positionInput), position) << "the position file changed";
        EXPECT_EQ(contentOf(run.request.depthInput), depth) << "the depth file changed";
        // This check looks at the status line as the run left it, the next one at every status
        // shown. A run that showed Done and then an error passes here but fails there.
        EXPECT_EQ(outcome.outcome == Kind::Done, run.statusLine() == "Done");
        EXPECT_EQ(outcome.outcome == Kind::Done, WasDone(run)) << "Done was shown for a failure";
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
        if (outcome.outcome == Kind::Done) {
            // The output name carries no folder, so the sounding file is looked for beside the
            // position file, with .bin appended to the name.
            const fs::path sounding =
                FsPath(run.request.positionInput).parent_path() / FsPath(run.request.outputName + ".bin");
            // Each epoch takes two records, so 2 epochs must give a file of exactly 4 *
            // kRecordSize bytes. A missing file makes file_size throw, which fails the test as
            // well.
            EXPECT_EQ(fs::file_size(sounding),
                      2 * static_cast<std::uintmax_t>(run.report.lastCounts.depth) * sounding::kRecordSize);
        }
        return outcome;
    }

    // The size is checked before indexing, so with no box or several the comparison fails on the
    // placeholder text instead of reading a missing element.
    std::string onlyMessage() const { return run.mismatches.size() == 1 ? run.mismatchTexts()[0] : kNoMessage; }

    // GoogleTest builds a new fixture for each test, so statuses, boxes and counts start fresh. A
    // second runExport within one test would use the same object.
    RecordingExport run;
};

// ---------------------------------------------------------------------------------------------
// A full disk

class FullDiskTest : public SinglePairFaultTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body, so no link
        // to a missing device is made.
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
        writeInputs(PositionFileOfEpochs(GetParam()), DepthFileOfEpochs(GetParam()));
    }
};

TEST_P(FullDiskTest, SoundingFileOnAFullDiskIsAnOutputError) {
    // Writes to /dev/full fail with "no space left on device". Linking the output name to it gives
    // that error without filling a real disk.
    fs::create_symlink("/dev/full", folder.path("line7.bin"));

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Bin Output Data Error");
    EXPECT_EQ(run.report.lastCounts.depth, 0);
    EXPECT_EQ(run.report.lastCounts.position, 0);
    // Both counts are 0 and so agree, which is why no mismatch box is expected beside the error
    // status.
    EXPECT_TRUE(run.mismatches.empty());
    EXPECT_FALSE(folder.exists("line7.raw")) << "the position conversion ran after a failed depth conversion";
}

TEST_P(FullDiskTest, RawSurveyFileOnAFullDiskIsAnOutputError) {
    fs::create_symlink("/dev/full", folder.path("line7.raw"));

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Raw Output Data Error");
    // The depth conversion finished before the position conversion failed, so its count stands.
    // With 1100 epochs the box must read "pos_cnt=0 snd_cnt=1100".
    EXPECT_EQ(run.report.lastCounts.depth, GetParam());
    EXPECT_EQ(run.report.lastCounts.position, 0);
    EXPECT_EQ(onlyMessage(), CountMismatch(0, GetParam()));
}

// A few epochs fail only when the files are closed; a thousand fill the output buffer first and
// fail while converting.
INSTANTIATE_TEST_SUITE_P(SmallAndLargeRuns, FullDiskTest, ::testing::Values(2, 1100));

// ---------------------------------------------------------------------------------------------
// Outputs and inputs where the file system has something else

TEST_F(SinglePairFaultTest, OutputFolderThatIsARegularFileIsAnOutputError) {
    writeInputs(PositionFileOfEpochs(2), DepthFileOfEpochs(2));
    folder.write("notafolder", "a regular file");
    // The output path now needs a folder where a regular file stands, so the sounding file, the
    // first output, cannot be created.
    run.request.outputName = "notafolder/line7";

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Bin Output Data Error");
    EXPECT_EQ(folder.read("notafolder"), "a regular file");
    EXPECT_TRUE(run.mismatches.empty());
}

TEST_F(SinglePairFaultTest, OutputNameWithANulByteNamesNoFile) {
    writeInputs(PositionFileOfEpochs(2), DepthFileOfEpochs(2));
    // The name is 10 bytes long, but a C string function would see only "line7". The export must
    // refuse it rather than write to the shortened name.
    run.request.outputName = Bytes("line7\0.csv");

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Bin Output Data Error");
    EXPECT_FALSE(folder.exists("line7")) << "the name was cut at the NUL byte";
}

// ---------------------------------------------------------------------------------------------
// Damaged depth files, with a sound position file of two epochs

struct DamagedInput {
    // Becomes the suffix of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    std::string name;
    // The content to write, not a path.
    std::string file;
    std::string status;
    int positionCount;
    int soundingCount;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the object's raw bytes.
void PrintTo(const DamagedInput& input, std::ostream* os) {
    *os << input.name;
}

class DamagedDepthFileTest : public SinglePairFaultTest, public ::testing::WithParamInterface<DamagedInput> {};

TEST_P(DamagedDepthFileTest, EndsWithTheStatusAndCounts) {
    const DamagedInput& input = GetParam();
    writeInputs(PositionFileOfEpochs(2), input.file);

    runExport();
    EXPECT_EQ(run.statusLine(), input.status);
    EXPECT_EQ(run.report.lastCounts.position, input.positionCount);
    EXPECT_EQ(run.report.lastCounts.depth, input.soundingCount);
    // A box is expected exactly when the counts differ: 0 and 0 give none, although the run
    // failed, while -1 and 2 give one, although it ended with Done.
    if (input.positionCount == input.soundingCount) EXPECT_TRUE(run.mismatches.empty());
    else EXPECT_EQ(onlyMessage(), CountMismatch(input.positionCount, input.soundingCount));
}

// Four records, which make two epochs. The NUL bytes sit at the first and last of the 250 samples,
// where code that trims or ends strings at a NUL would lose them.
std::string WithNulSamples() {
    std::string samples(250, '5');
    samples[0] = samples[249] = '\0';
    std::string file = testing::DepthHeader();
    for (int record = 0; record < 4; ++record) file += testing::DepthLine(record, samples) + "\n";
    return file;
}

// Record 3 as a line of length bytes, most of them sample characters of which the first 250 count.
std::string WithLongDataLine(std::size_t length) {
    std::string file = testing::DepthHeader();
    for (int record = 0; record < 3; ++record) file += testing::DepthLine(record) + "\r\n";
    // The size of the line without samples. Filling up with length - start sevens makes the line
    // exactly length bytes, its line ending not counted; a length below start would wrap around.
    const std::size_t start = testing::DepthLine(3, "").size();
    return file + testing::DepthLine(3, std::string(length - start, '7')) + "\r\n";
}

std::string WithLongHeaderLine(std::size_t length) {
    const std::string file = DepthFileOfEpochs(2);
    // Replaces everything before the first line feed and keeps the line feed and the records after
    // it, so only the header's length and text differ from a sound file.
    return std::string(length, 'x') + file.substr(file.find('\n'));
}

// 1,048,576 bytes. The cases come in pairs, one line of exactly this length that must be accepted
// and one a single byte longer that must be refused.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// Every failing case expects 0 and 0, since a failed depth conversion leaves the position file
// unconverted. Without line feeds the size decides the status: 100,000 bytes stay under the line
// limit and count as no data, while 10,485,760 exceed it and are a read error.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedDepthFileTest,
    ::testing::Values(DamagedInput{"NulBytesInSamples", WithNulSamples(), "Done", 2, 2},
                      DamagedInput{"NulByteInTheTime",
                                   testing::DepthHeader() + Bytes("D,10:3\0:00,12.5,H,") + std::string(251, '1') + "\n",
                                   "Bin Read Error", 0, 0},
                      DamagedInput{"OnlyCarriageReturns", DepthFileOfEpochs(2, "\r"), "Bin No Data Error", 0, 0},
                      DamagedInput{"LongestDataLine", WithLongDataLine(kLongestLine), "Done", 2, 2},
                      DamagedInput{"LongestHeaderLine", WithLongHeaderLine(kLongestLine), "Done", 2, 2},
                      DamagedInput{"DataLineOverTheLimit", WithLongDataLine(kLongestLine + 1), "Bin Read Error", 0, 0},
                      DamagedInput{"HeaderLineOverTheLimit", WithLongHeaderLine(kLongestLine + 1), "Bin Read Error", 0,
                                   0},
                      DamagedInput{"TenMegabytesWithoutLineFeed", std::string(10 << 20, '\0'), "Bin Read Error", 0, 0},
                      DamagedInput{"Empty", "", "Bin No Data Error", 0, 0},
                      DamagedInput{"JunkWithoutLineFeeds", testing::Junk(100000, "\n"), "Bin No Data Error", 0, 0},
                      DamagedInput{"JunkWithoutCommas", testing::Junk(100000, ","), "Bin Read Error", 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SinglePairFaultTest, NulSamplesAreStoredAsTheirCodeMinus48) {
    writeInputs(PositionFileOfEpochs(2), WithNulSamples());
    runExport();
    const std::string sounding = folder.read("line7.bin");
    // Stops the test if the file is short, because the reads below go through a raw pointer
    // without bounds checks.
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    const auto* samples = reinterpret_cast<const unsigned char*>(sounding.data()) + sounding::kSamplesOffset;
    // '\0' has code 0, so 0 - 48 = -48; its neighbour '5' has code 53 and gives 5.
    EXPECT_EQ(sounding::LoadInt16(samples), -48);
    EXPECT_EQ(sounding::LoadInt16(samples + 2), 5);
    // Samples take two bytes each, so the last of the 250 starts at byte 498.
    EXPECT_EQ(sounding::LoadInt16(samples + 2 * 249), -48);
}

// ---------------------------------------------------------------------------------------------
// Damaged position files, with a sound depth file of two epochs

class DamagedPositionFileTest : public DamagedDepthFileTest {};

// The fixture is derived only to get a suite of its own. With the same one, both tests would run
// on both lists of cases.
TEST_P(DamagedPositionFileTest, EndsWithTheStatusAndCounts) {
    const DamagedInput& input = GetParam();
    writeInputs(input.file, DepthFileOfEpochs(2));

    runExport();
    EXPECT_EQ(run.statusLine(), input.status);
    EXPECT_EQ(run.report.lastCounts.position, input.positionCount);
    EXPECT_EQ(run.report.lastCounts.depth, input.soundingCount);
    if (input.positionCount == input.soundingCount) EXPECT_TRUE(run.mismatches.empty());
    else EXPECT_EQ(onlyMessage(), CountMismatch(input.positionCount, input.soundingCount));
    // Whatever the status, a raw survey file that is in place must end with a complete line.
    if (folder.exists("line7.raw")) {
        EXPECT_TRUE(folder.read("line7.raw").ends_with("\r\n"));
    }
}

// Three position lines, for which the cases below expect a count of 2; a file without any is
// expected to count as -1.
std::string PositionWithNulInX() {
    return testing::PositionHeader() + testing::PositionLine(0) + "\n" + testing::PositionLine(1, Bytes("512\0.5")) +
           "\n" + testing::PositionLine(2) + "\n";
}

// The two long lines differ by one filler byte. If PositionLine(2) had 40 bytes, the comma and
// 1,048,535 nines would reach the limit exactly, and one more nine would pass it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedPositionFileTest,
    ::testing::Values(DamagedInput{"NulByteInX", PositionWithNulInX(), "Done", 2, 2},
                      DamagedInput{"NulByteInTheTime", testing::PositionHeader() + Bytes("1,2,3,4,0,10:3\0:00\n"),
                                   "Raw Output TimeTag Error", 0, 2},
                      DamagedInput{"OnlyCarriageReturns", PositionFileOfEpochs(2, "\r"), "Done", -1, 2},
                      DamagedInput{"LongestLine",
                                   PositionFileOfEpochs(1) + testing::PositionLine(2) + "," +
                                       std::string(kLongestLine - testing::PositionLine(2).size() - 1, '9') + "\n",
                                   "Done", 2, 2},
                      DamagedInput{"LineOverTheLimit",
                                   PositionFileOfEpochs(1) + testing::PositionLine(2) + "," +
                                       std::string(kLongestLine - testing::PositionLine(2).size(), '9') + "\n",
                                   "Raw Input Data Error", 0, 2},
                      DamagedInput{"Empty", "", "Done", -1, 2},
                      DamagedInput{"JunkWithoutCommas", testing::PositionHeader() + testing::Junk(100000, ","),
                                   "Raw Output TimeTag Error", 0, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(SinglePairFaultTest, NulByteInXIsCopiedIntoThePositionRecord) {
    writeInputs(PositionWithNulInX(), DepthFileOfEpochs(2));
    runExport();
    // The searched text needs Bytes too: a plain literal would end at "512" and also match a
    // record that was cut there.
    EXPECT_NE(folder.read("line7.raw").find(Bytes("POS 0 37801.000 512\0.5 5432109.87\r\n")), std::string::npos);
}

// With no position to take a time from, the closing FIX line carries 0.000 and must follow the end
// of the header directly.
TEST_F(SinglePairFaultTest, EmptyPositionFileClosesTheRawSurveyFileAtTimeZero) {
    writeInputs("", DepthFileOfEpochs(2));
    runExport();
    const std::string raw = folder.read("line7.raw");
    EXPECT_TRUE(raw.ends_with("EOH\r\nFIX 099 0.000 1 0.000 0.000\r\n")) << raw;
}

}  // namespace
}  // namespace ostrel
