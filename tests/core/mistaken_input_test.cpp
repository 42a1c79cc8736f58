/*
 * Runs exports on wrongly chosen input files and checks that the report keeps its error status
 * while its detail ends with a note for each file that resembles another kind. The fixture first
 * exports a good pair, because the raw survey and sounding files it produces serve as mistaken
 * inputs later. A table row then picks two files from that folder, and the test runs a second
 * export on them. Rows without notes cover a damaged file of the right kind and a missing file.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"
#include "text/messages.h"

namespace ostrel {
namespace {

using testing::RecordingExport;
using testing::TempFolder;

struct MistakenInputCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    const char* position;  // the inputs, files of the survey folder below
    const char* depth;
    const char* status;
    // The notes the detail ends with: the text (with "%s") and the file it names.
    std::vector<std::pair<const char*, const char*>> notes;
};

// GoogleTest finds this by argument lookup and prints a failing row by name instead of as raw
// bytes.
void PrintTo(const MistakenInputCase& c, std::ostream* out) {
    *out << c.name;
}

class MistakenInputTest : public ::testing::TestWithParam<MistakenInputCase> {
protected:
    // A pair, the outputs an export of it wrote, a catalog, and files of each kind under other names.
    MistakenInputTest() {
        folder.write("line1_pos.csv", testing::PositionFileOfEpochs(3));
        folder.write("line1_dpt.csv", testing::DepthFileOfEpochs(3));
        folder.write("list.csv", "line1_dpt.csv\nline1_dpt.csv\n");
        folder.write("bad_dpt.csv", testing::DepthFileOfEpochs(3) + "D,10:30:5,12.5,H,123\n");
        RecordingExport written;
        written.request.positionInput = folder.path("line1_pos.csv");
        written.request.depthInput = folder.path("line1_dpt.csv");
        written.request.outputName = "out";
        // EXPECT, since an ASSERT cannot return from a constructor; a failed export is recorded
        // and the set-up goes on.
        EXPECT_EQ(written.execute().status, std::string(message::kDone));
        // The same bytes under a .csv name reach a different error: out.raw as position input ends
        // in "Input Data Format Error", out_raw.csv in "Raw Output TimeTag Error".
        folder.write("out_raw.csv", folder.read("out.raw"));
        folder.write("out_bin.csv", folder.read("out.bin"));
    }

    // The format must hold "%s", as replace() throws when find() returns npos.
    std::string Note(const char* format, const char* file) const {
        std::string text(format);
        return text.replace(text.find("%s"), 2, folder.path(file));
    }

    TempFolder folder;
};

TEST_P(MistakenInputTest, TheDetailSaysWhatTheInputLooksLike) {
    RecordingExport run;
    run.request.positionInput = folder.path(GetParam().position);
    run.request.depthInput = folder.path(GetParam().depth);
    // Differs from "out", so this run does not aim its outputs at the out.raw and out.bin that
    // some rows read.
    run.request.outputName = "again";
    const ExportReport& report = run.execute();
    EXPECT_EQ(report.status, std::string(GetParam().status));
    std::string notes;
    // Notes are joined in row order, so with two mistaken files the position input's note must
    // come first.
    for (const auto& [format, file] : GetParam().notes) notes += "; " + Note(format, file);
    EXPECT_TRUE(report.detail.ends_with(notes)) << report.detail;
    // Every string ends with an empty one, so for a row without notes this is the check that
    // matters: "looks like" may not occur anywhere in the detail.
    EXPECT_EQ(report.detail.find("looks like"), notes.empty() ? std::string::npos : report.detail.find("looks like"))
        << report.detail;
}

// A table, laid out by hand.
// clang-format off
const MistakenInputCase kMistakenInputCases[] = {
    {"Swapped", "line1_dpt.csv", "line1_pos.csv", "Bin Read Error",
     {{message::kLooksLikePositionFile, "line1_pos.csv"}}},
    {"TwoDepthFiles", "line1_dpt.csv", "line1_dpt.csv", "Raw Output TimeTag Error",
     {{message::kLooksLikeDepthFile, "line1_dpt.csv"}}},
    {"TwoPositionFiles", "line1_pos.csv", "line1_pos.csv", "Bin Read Error",
     {{message::kLooksLikePositionFile, "line1_pos.csv"}}},
    {"ACatalog", "line1_pos.csv", "list.csv", "Bin No Data Error", {{message::kLooksLikeCatalog, "list.csv"}}},
    {"ARawSurveyFileAsCsv", "out_raw.csv", "line1_dpt.csv", "Raw Output TimeTag Error",
     {{message::kLooksLikeRawSurveyFile, "out_raw.csv"}}},
    {"ASoundingFileAsCsv", "line1_pos.csv", "out_bin.csv", "Bin No Data Error",
     {{message::kLooksLikeSoundingFile, "out_bin.csv"}}},
    {"OutputsGivenAsInputs", "out.raw", "out.bin", "Input Data Format Error",
     {{message::kLooksLikeRawSurveyFile, "out.raw"}, {message::kLooksLikeSoundingFile, "out.bin"}}},
    {"ARawSurveyFileBesideADepthFile", "out.raw", "line1_dpt.csv", "Input Data Format Error",
     {{message::kLooksLikeRawSurveyFile, "out.raw"}}},
    {"AFileOfTheRightKindHasNoNote", "line1_pos.csv", "bad_dpt.csv", "Bin Read Error", {}},
    {"AMissingFileHasNoNote", "line1_pos.csv", "missing.csv", "Bin Input Data Error", {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, MistakenInputTest, ::testing::ValuesIn(kMistakenInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
