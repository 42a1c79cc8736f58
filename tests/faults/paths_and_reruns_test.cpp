// What holds for both kinds of export, a single pair and a pair of catalogs: paths with blanks and
// letters beyond ASCII are converted like any other, and running the same export again rewrites
// identical outputs over the longer files left in their place. Neither changes an input.

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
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

using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using testing::RecordingExport;
using testing::TempFolder;

// UTF-8 text written as a u8 literal, so that the bytes do not depend on the compiler's character set.
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// The files of one export, all named in the test's folder: the files written before it, the two
// inputs it is given, its output name and, for a single pair, its sounding file, which must hold
// the epochs the export counted (a catalog export counts no pair).
struct Survey {
    std::map<std::string, std::string> files;
    std::string positionInput;
    std::string depthInput;
    std::string outputName;
    std::string countedSoundingFile;
};

// A single pair of two epochs, or catalogs listing it, in a folder named with blanks and letters
// beyond ASCII, as are the files and the outputs.
const std::string kRunFolder = Utf8(u8"Lauf 7 Ærø/");
const std::map<std::string, std::string> kPairBeyondAscii = {
    {kRunFolder + Utf8(u8"Position ü.csv"), PositionFileOfEpochs(2)},
    {kRunFolder + Utf8(u8"Tiefe ö.csv"), DepthFileOfEpochs(2)},
};

std::map<std::string, std::string> With(std::map<std::string, std::string> files,
                                        const std::map<std::string, std::string>& more) {
    files.insert(more.begin(), more.end());
    return files;
}

class BothExports : public ::testing::Test {
protected:
    void write(const Survey& survey) {
        for (const auto& [name, bytes] : survey.files) {
            std::filesystem::create_directories((folder.root() / FsPath(name)).parent_path());
            folder.write(name, bytes);
        }
        run.request.positionInput = folder.path(survey.positionInput);
        run.request.depthInput = folder.path(survey.depthInput);
        run.request.outputName = survey.outputName;
    }

    // Runs the export and checks what every run must hold: no input changed, it is Done, a single
    // pair's sounding file holds the epochs it counted, and no unfinished output file is left.
    void runExport(const Survey& survey) {
        run.statusHistory.clear();
        EXPECT_EQ(run.execute().outcome, ExportReport::Outcome::Done);
        EXPECT_EQ(run.statusLine(), "Done");
        if (!survey.countedSoundingFile.empty()) {
            EXPECT_EQ(std::filesystem::file_size(folder.root() / FsPath(survey.countedSoundingFile)),
                      2 * static_cast<std::uintmax_t>(run.report.lastCounts.depth) * sounding::kRecordSize);
        }
        for (const auto& [name, bytes] : survey.files) EXPECT_EQ(folder.read(name), bytes) << name << " changed";
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
    }

    TempFolder folder;
    RecordingExport run;
};

// ---------------------------------------------------------------------------------------------
// Paths with blanks and letters beyond ASCII

struct PathCase {
    const char* name;
    Survey survey;
    std::string rawSurveyFile;  // the outputs of the pair
    std::string soundingFile;
    std::map<std::string, std::string> exportList;  // its name and content, when there is one
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathBeyondAscii : public BothExports, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathBeyondAscii, IsConvertedLikeAnyOther) {
    const PathCase& c = GetParam();
    write(c.survey);

    runExport(c.survey);
    EXPECT_TRUE(folder.exists(c.rawSurveyFile));
    EXPECT_EQ(std::filesystem::file_size(folder.root() / FsPath(c.soundingFile)), 4 * sounding::kRecordSize);
    for (const auto& [name, content] : c.exportList) EXPECT_EQ(folder.read(name), content);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, PathBeyondAscii,
    ::testing::Values(
        PathCase{"SinglePair",
                 {kPairBeyondAscii, kRunFolder + Utf8(u8"Position ü.csv"), kRunFolder + Utf8(u8"Tiefe ö.csv"),
                  Utf8(u8"Linie 7 é"), kRunFolder + Utf8(u8"Linie 7 é.bin")},
                 kRunFolder + Utf8(u8"Linie 7 é.raw"),
                 kRunFolder + Utf8(u8"Linie 7 é.bin"),
                 {}},
        PathCase{
            "Catalogs",
            {With(kPairBeyondAscii, {{kRunFolder + Utf8(u8"Positionen ä.log"), Utf8(u8"Position ü.csv\n")},
                                     {kRunFolder + Utf8(u8"Tiefen ä.log"), Utf8(u8"Tiefe ö.csv\n")}}),
             kRunFolder + Utf8(u8"Positionen ä.log"), kRunFolder + Utf8(u8"Tiefen ä.log"), Utf8(u8"Linie 7 é"), ""},
            kRunFolder + Utf8(u8"Linie 7 é1.raw"),
            kRunFolder + Utf8(u8"Linie 7 é1.bin"),
            {{kRunFolder + Utf8(u8"Linie 7 é.log"), Utf8(u8"Linie 7 é1.raw\r\n")}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Running the same export twice

struct RerunCase {
    const char* name;
    Survey survey;
    std::vector<std::string> outputs;
};

void PrintTo(const RerunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunTwice : public BothExports, public ::testing::WithParamInterface<RerunCase> {};

TEST_P(RunTwice, RewritesIdenticalOutputs) {
    const RerunCase& c = GetParam();
    write(c.survey);
    runExport(c.survey);
    std::map<std::string, std::string> outputs;
    for (const std::string& name : c.outputs) {
        outputs[name] = folder.read(name);
        // Longer than the output: a second run that did not truncate would leave a tail.
        folder.write(name, outputs[name] + outputs[name]);
    }

    runExport(c.survey);
    for (const auto& [name, bytes] : outputs) EXPECT_EQ(folder.read(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, RunTwice,
    ::testing::Values(RerunCase{"SinglePair",
                                {{{"pos.csv", PositionFileOfEpochs(3)}, {"dpt.csv", DepthFileOfEpochs(3)}},
                                 "pos.csv",
                                 "dpt.csv",
                                 "line7",
                                 "line7.bin"},
                                {"line7.raw", "line7.bin"}},
                      RerunCase{"Catalogs",
                                {{{"pos1.csv", PositionFileOfEpochs(2)},
                                  {"dpt1.csv", DepthFileOfEpochs(2)},
                                  {"pos2.csv", PositionFileOfEpochs(2)},
                                  {"dpt2.csv", DepthFileOfEpochs(2)},
                                  {"pos.log", "pos1.csv\npos2.csv\n"},
                                  {"dpt.log", "dpt1.csv\ndpt2.csv\n"}},
                                 "pos.log",
                                 "dpt.log",
                                 "line7",
                                 ""},
                                {"line7.log", "line71.raw", "line71.bin", "line72.raw", "line72.bin"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
