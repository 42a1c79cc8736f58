#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "sounding/sounding_record.h"
#include "support/fake_dialog.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialog;
using testing::TempFolderTest;
using Message = FakeDialog::Message;

// ---------------------------------------------------------------------------------------------
// Building a survey run

// count depth data lines, two per epoch, after the three header lines.
std::string DepthFile(int count)
{
    std::string text = "Depth export\nRun 7\nId,Time,Depth,Channel,Samples\n";
    for (int i = 0; i < count; ++i) {
        const int epoch = i / 2;
        text += "D,10:" + std::to_string(30 + epoch / 60) + ":" + std::to_string(epoch % 60) + ",12.5," +
                (i % 2 ? "L" : "H") + "," + std::string(250, static_cast<char>('0' + i % 10)) + "\n";
    }
    return text;
}

std::string PositionLine(int epoch, const std::string& scale)
{
    std::string line = "5432109.87,512345.67,12.34,12.49,0,10:" + std::to_string(30 + epoch / 60) + ":" +
                       std::to_string(epoch % 60);
    for (int field = 7; field <= 41; ++field)
        line += ",0";
    return line + "," + scale;
}

// count position data lines, each with the scale 20 in field 42, after the header line.
std::string PositionFile(int count, const std::string& scale = "20")
{
    std::string text = "Y,X,Depth1,Depth2,Flag,Time\n";
    for (int i = 0; i < count; ++i)
        text += PositionLine(i, scale) + "\n";
    return text;
}

std::int16_t ScaleWidthOfRecord(const std::string& sounding, std::size_t record)
{
    return sounding::LoadInt16(reinterpret_cast<const unsigned char*>(sounding.data()) +
                               record * sounding::kRecordSize + sounding::kScaleWidthOffset);
}

// ---------------------------------------------------------------------------------------------

// A position file in run/, a depth file in depth/, outputs named line7.
class ExportTest : public TempFolderTest {
protected:
    ExportTest()
    {
        fs::create_directory(folder.root() / "run");
        fs::create_directory(folder.root() / "depth");
        dialog.posdataText = folder.path("run/pos.csv");
        dialog.dptdataText = folder.path("depth/dep.csv");
        dialog.outdataText = "line7";
        dialog.pos_cnt = 77;
        dialog.snd_cnt = 88;
    }

    void writeInputs(int depthLines, int positionLines, const std::string& scale = "20")
    {
        testing::WriteFile(dialog.posdataText, PositionFile(positionLines, scale));
        testing::WriteFile(dialog.dptdataText, DepthFile(depthLines));
    }

    // Every file below the temporary folder, relative to it.
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.root()))
            if (!entry.is_directory())
                names.insert(fs::relative(entry.path(), folder.root()).generic_string());
        return names;
    }

    bool anySurveyOutput() const
    {
        const std::set<std::string> all = files();
        return std::any_of(all.begin(), all.end(), [](const std::string& name) {
            const std::string extension = fs::path(name).extension().string();
            return extension == ".raw" || extension == ".bin";
        });
    }

    FakeDialog dialog;
};

TEST_F(ExportTest, PairOfCsvFilesIsConvertedBesideThePositionFile)
{
    dialog.posdataText = folder.path("run/pos.CSV");
    writeInputs(4, 3, "20.7");

    const ExportOutcome outcome = ExportSinglePair(dialog);

    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(dialog.status(), "Done");
    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_EQ(dialog.snd_cnt, 2);
    EXPECT_EQ(dialog.pos_cnt, 2);
    EXPECT_EQ(files(), (std::set<std::string>{"run/pos.CSV", "run/line7.raw", "run/line7.bin", "depth/dep.csv"}));

    const std::string sounding = folder.read("run/line7.bin");
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    for (std::size_t record = 0; record < 4; ++record)
        EXPECT_EQ(ScaleWidthOfRecord(sounding, record), 20) << "record " << record;
    EXPECT_EQ(folder.read("run/line7.raw").substr(0, 11), "FTP NEW 2\r\n");
}

TEST_F(ExportTest, ExportTakesTwoCsvFilesOfAnyCaseAsAPair)
{
    for (const auto& [position, depth] : std::vector<std::pair<std::string, std::string>>{
             {"run/pos.csv", "depth/dep.CSV"}, {"run/pos.Csv", "depth/dep.cSV"}, {"run/.csv", "depth/.csv"}}) {
        SCOPED_TRACE(position + " " + depth);
        dialog.posdataText = folder.path(position);
        dialog.dptdataText = folder.path(depth);
        dialog.statusHistory.clear();
        writeInputs(4, 3);

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
        EXPECT_EQ(dialog.status(), "Done");
        EXPECT_TRUE(folder.exists("run/line7.raw"));
        EXPECT_TRUE(folder.exists("run/line7.bin"));
        fs::remove(folder.root() / "run/line7.raw");
        fs::remove(folder.root() / "run/line7.bin");
    }
}

TEST_F(ExportTest, InputsThatAreNotTwoCsvOrTwoLogFilesAreAFormatError)
{
    for (const auto& [position, depth] : std::vector<std::pair<std::string, std::string>>{
             {"run/pos.log", "depth/dep.csv"},
             {"run/pos.csv", "depth/dep.log"},
             {"run/pos", "depth/dep"},
             {"run/pos.csv", "depth/dep"},
             {"run/pos.csv.bak", "depth/dep.csv"},
             {"run/pos.txt", "depth/dep.txt"},
             {"run.csv/pos", "depth.csv/dep"}}) {
        SCOPED_TRACE(position + " " + depth);
        dialog.posdataText = folder.path(position);
        dialog.dptdataText = folder.path(depth);
        dialog.draftText = "1.5";  // the format is judged before any setting is read
        dialog.statusHistory.clear();
        fs::create_directories(fs::path(dialog.posdataText).parent_path());
        fs::create_directories(fs::path(dialog.dptdataText).parent_path());
        writeInputs(4, 2);
        const std::set<std::string> before = files();

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Failed);
        EXPECT_EQ(dialog.statusHistory, (std::vector<std::string>{"Input Data Format Error"}));
        EXPECT_TRUE(dialog.messages.empty());
        EXPECT_EQ(files(), before);
    }
}

// Only that two catalogs are not taken for a single pair. The catalog export has its own tests;
// these catalogs list files that do not exist, so no export of them can succeed.
TEST_F(ExportTest, TwoLogFilesAreNotASinglePair)
{
    dialog.posdataText = folder.write("run/pos.log", "missing-pos.csv\n");
    dialog.dptdataText = folder.write("depth/dep.LOG", "missing-dep.csv\n");

    const ExportOutcome outcome = Export(dialog);

    EXPECT_NE(outcome.kind, ExportOutcome::Kind::Done);
    EXPECT_NE(dialog.status(), "Done");
    EXPECT_FALSE(dialog.status().empty());
    EXPECT_FALSE(anySurveyOutput());
}

TEST_F(ExportTest, DifferentCountsAreShownInAMessageBoxAfterDone)
{
    writeInputs(240, 120);

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(dialog.status(), "Done");
    EXPECT_EQ(dialog.pos_cnt, 119);
    EXPECT_EQ(dialog.snd_cnt, 120);
    EXPECT_EQ(dialog.messages, (std::vector<Message>{{"Record Count Missmatch", "pos_cnt=119 snd_cnt=120"}}));
}

TEST_F(ExportTest, EqualCountsShowNoMessageBox)
{
    writeInputs(240, 121);

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(dialog.status(), "Done");
    EXPECT_EQ(dialog.pos_cnt, 120);
    EXPECT_EQ(dialog.snd_cnt, 120);
    EXPECT_TRUE(dialog.messages.empty());
}

TEST_F(ExportTest, PositionFileWithFewLinesIsDoneWithItsCount)
{
    for (const auto& [positionLines, expectedText] :
         std::vector<std::pair<int, std::string>>{{0, "pos_cnt=-1 snd_cnt=1"}, {1, "pos_cnt=0 snd_cnt=1"}}) {
        SCOPED_TRACE(positionLines);
        dialog.messages.clear();
        writeInputs(2, positionLines);

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
        EXPECT_EQ(dialog.status(), "Done");
        EXPECT_EQ(dialog.messages, (std::vector<Message>{{"Record Count Missmatch", expectedText}}));
    }
}

TEST_F(ExportTest, FailedDepthConversionSkipsThePositionConversion)
{
    for (const auto& [depthText, status] : std::vector<std::pair<std::string, std::string>>{
             {DepthFile(2) + "D,10:31:00,12.5\n", "Bin Read Error"}, {DepthFile(1), "Bin No Data Error"}}) {
        SCOPED_TRACE(status);
        writeInputs(0, 3);
        testing::WriteFile(dialog.dptdataText, depthText);

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Failed);
        EXPECT_EQ(dialog.status(), status);
        EXPECT_EQ(dialog.pos_cnt, 0);
        EXPECT_EQ(dialog.snd_cnt, 0);
        EXPECT_TRUE(dialog.messages.empty());
        EXPECT_FALSE(folder.exists("run/line7.raw"));
    }
}

TEST_F(ExportTest, FailedPositionConversionLeavesItsMessageAndTheCountsDiffer)
{
    writeInputs(10, 0);
    testing::WriteFile(dialog.posdataText, PositionFile(2) + "5432109.87,512345.67,12.34,12.49,10:31:00\n");

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(dialog.status(), "Raw Output TimeTag Error");
    EXPECT_EQ(dialog.pos_cnt, 0);
    EXPECT_EQ(dialog.snd_cnt, 5);
    EXPECT_EQ(dialog.messages, (std::vector<Message>{{"Record Count Missmatch", "pos_cnt=0 snd_cnt=5"}}));
}

struct InvalidSettingCase {
    std::string draft;
    bool scalesFromFile;
    std::string sw;
    std::string eos;
    std::string message;
};

TEST_F(ExportTest, InvalidSettingStopsTheExportBeforeAnyFileIsCreated)
{
    writeInputs(4, 2);
    const std::set<std::string> before = files();
    for (const InvalidSettingCase& c : std::vector<InvalidSettingCase>{
             {"1.5", true, "10", "10", "'1.5' is not a valid integer value"},
             {"70000", true, "10", "10", "'70000' is out of range (-32768 to 32767)"},
             {"15", false, "10", "ten", "'ten' is not a valid integer value"},
             {"15", false, "40000", "10", "'40000' is out of range (-32768 to 32767)"}}) {
        SCOPED_TRACE(c.message);
        dialog.draftText = c.draft;
        dialog.scalesFromFile = c.scalesFromFile;
        dialog.swText = c.sw;
        dialog.eosText = c.eos;

        const ExportOutcome outcome = Export(dialog);

        EXPECT_EQ(outcome.kind, ExportOutcome::Kind::InvalidSetting);
        EXPECT_EQ(outcome.settingError, c.message);
        EXPECT_TRUE(dialog.statusHistory.empty());
        EXPECT_TRUE(dialog.messages.empty());
        EXPECT_EQ(files(), before);
    }
}

TEST_F(ExportTest, FixedScalesGoIntoEveryRecordAndTheFileScalesAreIgnored)
{
    dialog.scalesFromFile = false;
    dialog.swText = "25";
    dialog.eosText = "40";
    writeInputs(4, 3, "40000");

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(dialog.status(), "Done");
    const std::string sounding = folder.read("run/line7.bin");
    ASSERT_EQ(sounding.size(), 4 * sounding::kRecordSize);
    for (std::size_t record = 0; record < 4; ++record) {
        EXPECT_EQ(ScaleWidthOfRecord(sounding, record), 25);
        EXPECT_EQ(sounding::LoadInt16(reinterpret_cast<const unsigned char*>(sounding.data()) +
                                      record * sounding::kRecordSize + sounding::kEndOfScaleOffset),
                  40);
    }
}

TEST_F(ExportTest, EmptyOutputNameGivesFilesNamedByTheirEndingOnly)
{
    dialog.outdataText = "";
    writeInputs(4, 3);

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
    EXPECT_TRUE(folder.exists("run/.raw"));
    EXPECT_TRUE(folder.exists("run/.bin"));
}

// Restores the working folder however the test ends.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

TEST_F(ExportTest, PositionPathWithoutFolderPutsTheOutputsInTheWorkingFolder)
{
    writeInputs(4, 3);
    const WorkingFolder inRun(folder.root() / "run");
    dialog.posdataText = "pos.csv";

    EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Done);
    EXPECT_EQ(dialog.status(), "Done");
    EXPECT_TRUE(folder.exists("run/line7.raw"));
    EXPECT_TRUE(folder.exists("run/line7.bin"));
}

// An output that names an input is refused with that output's error and the input keeps its content.
TEST_F(ExportTest, SoundingFileNamingAnInputIsRefused)
{
    writeInputs(4, 3);
    for (const std::string& input : {dialog.dptdataText, dialog.posdataText}) {
        SCOPED_TRACE(input);
        const std::string before = testing::ReadFile(input);
        fs::remove(folder.root() / "run/line7.bin");
        fs::create_hard_link(input, folder.root() / "run/line7.bin");

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Failed);
        EXPECT_EQ(dialog.status(), "Bin Output Data Error");
        EXPECT_EQ(testing::ReadFile(input), before);
        EXPECT_FALSE(folder.exists("run/line7.raw"));
    }
}

TEST_F(ExportTest, RawFileNamingAnInputIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    writeInputs(4, 3);
    for (const std::string& input : {dialog.dptdataText, dialog.posdataText}) {
        SCOPED_TRACE(input);
        const std::string before = testing::ReadFile(input);
        dialog.messages.clear();
        fs::remove(folder.root() / "run/line7.raw");
        fs::create_symlink(input, folder.root() / "run/line7.raw");

        EXPECT_EQ(Export(dialog).kind, ExportOutcome::Kind::Failed);
        EXPECT_EQ(dialog.status(), "Raw Output Data Error");
        EXPECT_EQ(testing::ReadFile(input), before);
        EXPECT_EQ(dialog.messages, (std::vector<Message>{{"Record Count Missmatch", "pos_cnt=0 snd_cnt=2"}}));
    }
}

}  // namespace
}  // namespace ostrel
