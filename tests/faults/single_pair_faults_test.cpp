// A single-pair export against failing disks, damaged inputs and awkward paths: it never reports
// success for a broken result, always says what failed, and never changes an input.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/survey_files.h"
#include "sounding/sounding_record.h"
#include "support/fake_dialog.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFile;
using testing::PositionFile;
using testing::FakeDialog;
using testing::TempFolderTest;
using Message = FakeDialog::Message;
using Kind = ExportOutcome::Kind;

const Message kNoMessage{};

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

Message CountMismatch(int positions, int soundings)
{
    return {"Record Count Missmatch", "pos_cnt=" + std::to_string(positions) + " snd_cnt=" + std::to_string(soundings)};
}

bool WasDone(const FakeDialog& dialog)
{
    for (const std::string& status : dialog.statusHistory)
        if (status == "Done")
            return true;
    return false;
}

// pos.csv and dpt.csv in the test's folder, outputs named line7 beside them.
class SinglePairFaultTest : public TempFolderTest {
protected:
    SinglePairFaultTest()
    {
        dialog.posdataText = folder.path("pos.csv");
        dialog.dptdataText = folder.path("dpt.csv");
        dialog.outdataText = "line7";
    }

    static std::string contentOf(const std::string& path)
    {
        return fs::is_regular_file(FsPath(path)) ? testing::ReadFile(FsPath(path)) : std::string();
    }

    void writeInputs(const std::string& position, const std::string& depth)
    {
        folder.write("pos.csv", position);
        folder.write("dpt.csv", depth);
    }

    // Runs the export and checks what every run must hold: the inputs are unchanged, the status
    // line says Done exactly for a success, and a success wrote the epochs it counted.
    ExportOutcome runExport()
    {
        const std::string position = contentOf(dialog.posdataText);
        const std::string depth = contentOf(dialog.dptdataText);
        const ExportOutcome outcome = Export(dialog);
        EXPECT_EQ(contentOf(dialog.posdataText), position) << "the position file changed";
        EXPECT_EQ(contentOf(dialog.dptdataText), depth) << "the depth file changed";
        EXPECT_EQ(outcome.kind == Kind::Done, dialog.status() == "Done");
        EXPECT_EQ(outcome.kind == Kind::Done, WasDone(dialog)) << "Done was shown for a failure";
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
        if (outcome.kind == Kind::Done) {
            const fs::path sounding = FsPath(dialog.posdataText).parent_path() / FsPath(dialog.outdataText + ".bin");
            EXPECT_EQ(fs::file_size(sounding), 2 * static_cast<std::uintmax_t>(dialog.snd_cnt) * sounding::kRecordSize);
        }
        return outcome;
    }

    Message onlyMessage() const { return dialog.messages.size() == 1 ? dialog.messages[0] : kNoMessage; }

    FakeDialog dialog;
};

// ---------------------------------------------------------------------------------------------
// A full disk

class FullDiskTest : public SinglePairFaultTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        if (!fs::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full on this system";
        writeInputs(PositionFile(GetParam()), DepthFile(GetParam()));
    }
};

TEST_P(FullDiskTest, SoundingFileOnAFullDiskIsAnOutputError)
{
    fs::create_symlink("/dev/full", folder.path("line7.bin"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Output Data Error");
    EXPECT_EQ(dialog.snd_cnt, 0);
    EXPECT_EQ(dialog.pos_cnt, 0);
    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_FALSE(folder.exists("line7.raw")) << "the position conversion ran after a failed depth conversion";
}

TEST_P(FullDiskTest, RawSurveyFileOnAFullDiskIsAnOutputError)
{
    fs::create_symlink("/dev/full", folder.path("line7.raw"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Raw Output Data Error");
    EXPECT_EQ(dialog.snd_cnt, GetParam());
    EXPECT_EQ(dialog.pos_cnt, 0);
    EXPECT_EQ(onlyMessage(), CountMismatch(0, GetParam()));
}

// A few epochs fail only when the files are closed; a thousand fill the output buffer first and
// fail while converting.
INSTANTIATE_TEST_SUITE_P(SmallAndLargeRuns, FullDiskTest, ::testing::Values(2, 1100));

// ---------------------------------------------------------------------------------------------
// Outputs and inputs where the file system has something else

TEST_F(SinglePairFaultTest, OutputFolderThatIsARegularFileIsAnOutputError)
{
    writeInputs(PositionFile(2), DepthFile(2));
    folder.write("notafolder", "a regular file");
    dialog.outdataText = "notafolder/line7";

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Output Data Error");
    EXPECT_EQ(folder.read("notafolder"), "a regular file");
    EXPECT_TRUE(dialog.messages.empty());
}

TEST_F(SinglePairFaultTest, DepthFileThatIsAFolderIsAnInputError)
{
    folder.write("pos.csv", PositionFile(2));
    fs::create_directory(folder.path("dpt.csv"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Input Data Error");
    EXPECT_FALSE(folder.exists("line7.raw"));
    EXPECT_TRUE(dialog.messages.empty());
}

TEST_F(SinglePairFaultTest, PositionFileThatIsAFolderIsAnInputError)
{
    folder.write("dpt.csv", DepthFile(2));
    fs::create_directory(folder.path("pos.csv"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Raw Input Data Error");
    EXPECT_EQ(onlyMessage(), CountMismatch(0, 2));
}

// An output that is an input under another name (a link) is refused, and the input survives.
TEST_F(SinglePairFaultTest, SoundingFileThatIsTheDepthFileIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    writeInputs(PositionFile(2), DepthFile(2));
    fs::create_symlink(folder.path("dpt.csv"), folder.path("line7.bin"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Output Data Error");
}

TEST_F(SinglePairFaultTest, RawSurveyFileThatIsThePositionFileIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    writeInputs(PositionFile(2), DepthFile(2));
    fs::create_symlink(folder.path("pos.csv"), folder.path("line7.raw"));

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Raw Output Data Error");
    EXPECT_EQ(onlyMessage(), CountMismatch(0, 2));
}

TEST_F(SinglePairFaultTest, OutputNameWithANulByteNamesNoFile)
{
    writeInputs(PositionFile(2), DepthFile(2));
    dialog.outdataText = Bytes("line7\0.csv");

    EXPECT_EQ(runExport().kind, Kind::Failed);
    EXPECT_EQ(dialog.status(), "Bin Output Data Error");
    EXPECT_FALSE(folder.exists("line7")) << "the name was cut at the NUL byte";
}

// ---------------------------------------------------------------------------------------------
// Damaged depth files, with a sound position file of two epochs

struct DamagedInput {
    std::string name;
    std::string file;
    std::string status;
    int positionCount;
    int soundingCount;
};

void PrintTo(const DamagedInput& input, std::ostream* os) { *os << input.name; }

class DamagedDepthFileTest : public SinglePairFaultTest, public ::testing::WithParamInterface<DamagedInput> {};

TEST_P(DamagedDepthFileTest, EndsWithTheStatusAndCounts)
{
    const DamagedInput& input = GetParam();
    writeInputs(PositionFile(2), input.file);

    runExport();
    EXPECT_EQ(dialog.status(), input.status);
    EXPECT_EQ(dialog.pos_cnt, input.positionCount);
    EXPECT_EQ(dialog.snd_cnt, input.soundingCount);
    if (input.positionCount == input.soundingCount)
        EXPECT_TRUE(dialog.messages.empty());
    else
        EXPECT_EQ(onlyMessage(), CountMismatch(input.positionCount, input.soundingCount));
}

std::string WithNulSamples()
{
    std::string samples(250, '5');
    samples[0] = samples[249] = '\0';
    std::string file = testing::DepthHeader();
    for (int record = 0; record < 4; ++record)
        file += testing::DepthLine(record, samples) + "\n";
    return file;
}

// Record 3 as a line of length bytes, most of them sample characters of which the first 250 count.
std::string WithLongDataLine(std::size_t length)
{
    std::string file = testing::DepthHeader();
    for (int record = 0; record < 3; ++record)
        file += testing::DepthLine(record) + "\r\n";
    const std::size_t start = testing::DepthLine(3, "").size();
    return file + testing::DepthLine(3, std::string(length - start, '7')) + "\r\n";
}

std::string WithLongHeaderLine(std::size_t length)
{
    const std::string file = DepthFile(2);
    return std::string(length, 'x') + file.substr(file.find('\n'));
}

constexpr std::size_t kLongestLine = std::size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedDepthFileTest,
    ::testing::Values(
        DamagedInput{"NulBytesInSamples", WithNulSamples(), "Done", 2, 2},
        DamagedInput{"NulByteInTheTime", testing::DepthHeader() + Bytes("D,10:3\0:00,12.5,H,") + std::string(251, '1') + "\n",
                     "Bin Read Error", 0, 0},
        DamagedInput{"OnlyCarriageReturns", DepthFile(2, "\r"), "Bin No Data Error", 0, 0},
        DamagedInput{"LongestDataLine", WithLongDataLine(kLongestLine), "Done", 2, 2},
        DamagedInput{"LongestHeaderLine", WithLongHeaderLine(kLongestLine), "Done", 2, 2},
        DamagedInput{"DataLineOverTheLimit", WithLongDataLine(kLongestLine + 1), "Bin Read Error", 0, 0},
        DamagedInput{"HeaderLineOverTheLimit", WithLongHeaderLine(kLongestLine + 1), "Bin Read Error", 0, 0},
        DamagedInput{"TenMegabytesWithoutLineFeed", std::string(10 << 20, '\0'), "Bin Read Error", 0, 0},
        DamagedInput{"Empty", "", "Bin No Data Error", 0, 0},
        DamagedInput{"JunkWithoutLineFeeds", testing::Junk(100000, "\n"), "Bin No Data Error", 0, 0},
        DamagedInput{"JunkWithoutCommas", testing::Junk(100000, ","), "Bin Read Error", 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SinglePairFaultTest, NulSamplesAreStoredAsTheirCodeMinus48)
{
    writeInputs(PositionFile(2), WithNulSamples());
    runExport();
    const std::string sounding = folder.read("line7.bin");
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    const auto* samples = reinterpret_cast<const unsigned char*>(sounding.data()) + sounding::kSamplesOffset;
    EXPECT_EQ(sounding::LoadInt16(samples), -48);
    EXPECT_EQ(sounding::LoadInt16(samples + 2), 5);
    EXPECT_EQ(sounding::LoadInt16(samples + 2 * 249), -48);
}

// ---------------------------------------------------------------------------------------------
// Damaged position files, with a sound depth file of two epochs

class DamagedPositionFileTest : public DamagedDepthFileTest {};

TEST_P(DamagedPositionFileTest, EndsWithTheStatusAndCounts)
{
    const DamagedInput& input = GetParam();
    writeInputs(input.file, DepthFile(2));

    runExport();
    EXPECT_EQ(dialog.status(), input.status);
    EXPECT_EQ(dialog.pos_cnt, input.positionCount);
    EXPECT_EQ(dialog.snd_cnt, input.soundingCount);
    if (input.positionCount == input.soundingCount)
        EXPECT_TRUE(dialog.messages.empty());
    else
        EXPECT_EQ(onlyMessage(), CountMismatch(input.positionCount, input.soundingCount));
    if (folder.exists("line7.raw")) {
        EXPECT_TRUE(folder.read("line7.raw").ends_with("\r\n"));
    }
}

std::string PositionWithNulInX()
{
    return testing::PositionHeader() + testing::PositionLine(0) + "\n" +
           testing::PositionLine(1, Bytes("512\0.5")) + "\n" + testing::PositionLine(2) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedPositionFileTest,
    ::testing::Values(
        DamagedInput{"NulByteInX", PositionWithNulInX(), "Done", 2, 2},
        DamagedInput{"NulByteInTheTime", testing::PositionHeader() + Bytes("1,2,3,4,0,10:3\0:00\n"),
                     "Raw Output TimeTag Error", 0, 2},
        DamagedInput{"OnlyCarriageReturns", PositionFile(2, "\r"), "Done", -1, 2},
        DamagedInput{"LongestLine",
                     PositionFile(1) + testing::PositionLine(2) + "," +
                         std::string(kLongestLine - testing::PositionLine(2).size() - 1, '9') + "\n",
                     "Done", 2, 2},
        DamagedInput{"LineOverTheLimit",
                     PositionFile(1) + testing::PositionLine(2) + "," +
                         std::string(kLongestLine - testing::PositionLine(2).size(), '9') + "\n",
                     "Raw Input Data Error", 0, 2},
        DamagedInput{"Empty", "", "Done", -1, 2},
        DamagedInput{"JunkWithoutCommas", testing::PositionHeader() + testing::Junk(100000, ","),
                     "Raw Output TimeTag Error", 0, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(SinglePairFaultTest, NulByteInXIsCopiedIntoThePositionRecord)
{
    writeInputs(PositionWithNulInX(), DepthFile(2));
    runExport();
    EXPECT_NE(folder.read("line7.raw").find(Bytes("POS 0 37801.000 512\0.5 5432109.87\r\n")), std::string::npos);
}

TEST_F(SinglePairFaultTest, EmptyPositionFileClosesTheRawSurveyFileAtTimeZero)
{
    writeInputs("", DepthFile(2));
    runExport();
    const std::string raw = folder.read("line7.raw");
    EXPECT_TRUE(raw.ends_with("EOH\r\nFIX 099 0.000 1 0.000 0.000\r\n")) << raw;
}

// ---------------------------------------------------------------------------------------------
// Paths, and running again

TEST_F(SinglePairFaultTest, PathsWithBlanksAndNonAsciiLetters)
{
    const fs::path run = fs::path(folder.root()) / fs::path(u8"Lauf 7 Ærø");
    fs::create_directory(run);
    testing::WriteFile(run / fs::path(u8"Position ü.csv"), PositionFile(2));
    testing::WriteFile(run / fs::path(u8"Tiefe ö.csv"), DepthFile(2));
    dialog.posdataText = Utf8Path(run / fs::path(u8"Position ü.csv"));
    dialog.dptdataText = Utf8Path(run / fs::path(u8"Tiefe ö.csv"));
    dialog.outdataText = "Linie 7 é";

    EXPECT_EQ(runExport().kind, Kind::Done);
    EXPECT_TRUE(fs::exists(run / fs::path(u8"Linie 7 é.raw")));
    EXPECT_EQ(fs::file_size(run / fs::path(u8"Linie 7 é.bin")), 4 * sounding::kRecordSize);
}

TEST_F(SinglePairFaultTest, RunningTheSameExportTwiceRewritesIdenticalOutputs)
{
    writeInputs(PositionFile(3), DepthFile(3));
    ASSERT_EQ(runExport().kind, Kind::Done);
    const std::string raw = folder.read("line7.raw");
    const std::string sounding = folder.read("line7.bin");
    // Longer than the outputs: a second run that did not truncate would leave a tail.
    folder.write("line7.raw", raw + raw);
    folder.write("line7.bin", sounding + sounding);

    dialog.statusHistory.clear();
    ASSERT_EQ(runExport().kind, Kind::Done);
    EXPECT_EQ(folder.read("line7.raw"), raw);
    EXPECT_EQ(folder.read("line7.bin"), sounding);
}

}  // namespace
}  // namespace ostrel
