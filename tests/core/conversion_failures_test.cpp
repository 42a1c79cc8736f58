// Files that cannot be used, the same way for both conversions: an input that is missing or a
// folder, an output that cannot be created or whose disk is full. Each fails with its fixed status
// text and a detail naming the file, stores no count, and leaves nothing in place of the output.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "export/export_settings.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/system_texts.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::RecordingExport;
using testing::TempFolder;
using Outcome = ConversionResult::Outcome;

enum class Conversion { Depth, Position };

// The files of one conversion, in the folder: its input and its output, by name.
struct ConversionFiles {
    std::string input;
    std::string output;
};

struct FailureCase {
    const char* name;
    Conversion conversion;
    // Makes the files unusable, changing the input and output the conversion is given as needed.
    std::function<void(const TempFolder&, ConversionFiles&)> arrange;
    std::string status;
    std::string detail;  // what could not be done, before the file's path
    std::string file;    // in the folder: the file the detail names
    std::string reason;  // the system's, after the path; other systems word it their own way
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ConversionFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    // Runs the conversion as the Export command does: a failure's message goes on the status line
    // and the output is put in place at once, as at the end of the pair.
    ConversionResult convert(const ConversionFiles& files) {
        RunFiles inputs;
        inputs.addInput(folder.path(files.input));
        OutputFile output;
        ConversionResult result;
        if (GetParam().conversion == Conversion::Depth) {
            SettingError settingError;
            const auto settings = ReadRecordSettings(run.request.settings, settingError);
            EXPECT_TRUE(settings) << settingError.text;
            result = ConvertDepthData(
                {folder.path(files.input), folder.path(files.output), settings.value_or(sounding::RecordSettings{})},
                inputs, output, run);
        } else {
            result = ConvertPositionData({folder.path(files.input), folder.path(files.output)}, inputs, output, run);
        }
        if (result.outcome == Outcome::Failed) run.status(result.message);
        output.commit();
        return result;
    }

    TempFolder folder;
    RecordingExport run;
};

TEST_P(ConversionFailureTest, FailsWithItsStatusAndNamesTheFile) {
    const FailureCase& c = GetParam();
    const bool depth = c.conversion == Conversion::Depth;
    ConversionFiles files{depth ? "dep.csv" : "pos.csv", depth ? "line7.bin" : "line7.raw"};
    folder.write(files.input, depth ? testing::DepthFileOfEpochs(2) : testing::PositionFileOfEpochs(2));
    c.arrange(folder, files);
    if (IsSkipped()) return;
    const bool outputWasThere = fs::exists(fs::symlink_status(folder.root() / files.output));

    const ConversionResult result = convert(files);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.storedCount(), 0);
    EXPECT_EQ(run.statusLine(), c.status);
    const std::string where = c.detail + " \"" + folder.path(c.file) + "\": ";
    EXPECT_EQ(result.detail.substr(0, where.size()), where);
    EXPECT_GT(result.detail.size(), where.size()) << "the detail gives no reason";
#ifdef __linux__
    EXPECT_EQ(result.detail.substr(std::min(where.size(), result.detail.size())), c.reason);
#endif
    EXPECT_EQ(fs::exists(fs::symlink_status(folder.root() / files.output)), outputWasThere)
        << "the failed conversion put an output in place";
    if (outputWasThere) {
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(folder.root() / files.output)));
    }
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
}

void MissingInput(const TempFolder& folder, ConversionFiles& files) {
    fs::remove(folder.root() / files.input);
}

void InputIsAFolder(const TempFolder& folder, ConversionFiles& files) {
    fs::remove(folder.root() / files.input);
    fs::create_directory(folder.root() / files.input);
}

void OutputInAMissingFolder(const TempFolder&, ConversionFiles& files) {
    files.output = "missing/" + files.output;
}

void OutputOverAFolder(const TempFolder& folder, ConversionFiles& files) {
    fs::create_directory(folder.root() / files.output);
}

void OutputOnAFullDisk(const TempFolder& folder, ConversionFiles& files) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", folder.root() / files.output);
}

// The reasons the system gives.
const std::string kNoSuchFile = testing::MissingFileReason();
const std::string kIsAFolder = "Is a directory";
const std::string kDiskFull = "No space left on device";

INSTANTIATE_TEST_SUITE_P(
    FilesThatCannotBeUsed, ConversionFailureTest,
    ::testing::Values(FailureCase{"DepthFileMissing", Conversion::Depth, MissingInput, "Bin Input Data Error",
                                  "cannot open depth file", "dep.csv", kNoSuchFile},
                      FailureCase{"DepthFileAFolder", Conversion::Depth, InputIsAFolder, "Bin Input Data Error",
                                  "cannot open depth file", "dep.csv", kIsAFolder},
                      FailureCase{"SoundingFileInAMissingFolder", Conversion::Depth, OutputInAMissingFolder,
                                  "Bin Output Data Error", "cannot create sounding file", "missing/line7.bin",
                                  kNoSuchFile},
                      FailureCase{"SoundingFileOverAFolder", Conversion::Depth, OutputOverAFolder,
                                  "Bin Output Data Error", "cannot create sounding file", "line7.bin", kIsAFolder},
                      FailureCase{"SoundingFileOnAFullDisk", Conversion::Depth, OutputOnAFullDisk,
                                  "Bin Output Data Error", "cannot write sounding file", "line7.bin", kDiskFull},
                      FailureCase{"PositionFileMissing", Conversion::Position, MissingInput, "Raw Input Data Error",
                                  "cannot open position file", "pos.csv", kNoSuchFile},
                      FailureCase{"PositionFileAFolder", Conversion::Position, InputIsAFolder, "Raw Input Data Error",
                                  "cannot open position file", "pos.csv", kIsAFolder},
                      FailureCase{"RawSurveyFileInAMissingFolder", Conversion::Position, OutputInAMissingFolder,
                                  "Raw Output Data Error", "cannot create raw survey file", "missing/line7.raw",
                                  kNoSuchFile},
                      FailureCase{"RawSurveyFileOverAFolder", Conversion::Position, OutputOverAFolder,
                                  "Raw Output Data Error", "cannot create raw survey file", "line7.raw", kIsAFolder},
                      FailureCase{"RawSurveyFileOnAFullDisk", Conversion::Position, OutputOnAFullDisk,
                                  "Raw Output Data Error", "cannot write raw survey file", "line7.raw", kDiskFull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
