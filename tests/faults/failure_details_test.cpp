// Every failure the conversions and the export can report says where and why beside its status
// line: the file it is about, and the line (counted from 1, as an editor shows it) when one line
// is at fault. The status line itself keeps its fixed text.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/system_texts.h"
#include "support/temp_folder.h"
#include "text/line_reader.h"

namespace ostrel {
namespace {

using testing::DepthFileOfEpochs;
using testing::DepthHeader;
using testing::DepthLine;
using testing::PositionFileOfEpochs;
using testing::PositionHeader;
using testing::PositionLine;
using testing::RecordingExport;
using testing::TempFolder;

// A depth file of 3 epochs whose data line number line (of the file, header lines counted) is
// replaced by text.
std::string DepthFileWithLine(int line, const std::string& text) {
    std::string file = DepthHeader();
    for (int record = 0; record < 6; ++record) file += (record + 4 == line ? text : DepthLine(record)) + "\n";
    return file;
}

// A position file for 3 depth epochs whose line number line is replaced by text.
std::string PositionFileWithLine(int line, const std::string& text) {
    std::string file = PositionHeader();
    for (int epoch = 0; epoch < 4; ++epoch) file += (epoch + 2 == line ? text : PositionLine(epoch)) + "\n";
    return file;
}

// One byte over the reader's limit, taken from the reader's own constant so that it stays just too
// long if the limit changes.
const std::string kLongLine(LineReader::kMaxLineLength + 1, '7');

// One way to make an export fail, with what the status line and the detail must then say. The
// inputs are made by a function rather than held as text, because the paths exist only once the
// test has its folder.
struct DetailCase {
    // Also the suffix of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores only.
    const char* name;
    // Writes the inputs into the folder and fills in the request's inputs.
    std::function<void(const TempFolder&, ExportRequest&)> arrange;
    std::string status;  // a name after "Create ... Error " is one in the folder
    std::string file;    // the file the detail names, in the folder
    int line;            // the line it names, 0 for none
};

// Sets up a run on a single pair: the two contents go to pos.csv and dpt.csv, and the request gets
// their paths.
void Pair(const TempFolder& folder, ExportRequest& request, const std::string& position, const std::string& depth) {
    request.positionInput = folder.write("pos.csv", position);
    request.depthInput = folder.write("dpt.csv", depth);
}

// Sets up a catalog run with one pair. The request points at the catalogs, which list the data
// files by bare name, so a fault in p1.csv or d1.csv is reported with a line of that file and not
// of the catalog.
void Catalogs(const TempFolder& folder, ExportRequest& request, const std::string& position, const std::string& depth) {
    folder.write("p1.csv", position);
    folder.write("d1.csv", depth);
    request.positionInput = folder.write("pos.log", "p1.csv\n");
    request.depthInput = folder.write("dpt.log", "d1.csv\n");
}

// Sound inputs of matching length, used wherever a case needs the fault to lie elsewhere. The
// arrange functions read them without a capture, which works because they have static storage.
const std::string kPosition = PositionFileOfEpochs(3);
const std::string kDepth = DepthFileOfEpochs(3);

// GoogleTest calls this to print a parameter; without it a failing case would show up as raw
// bytes.
void PrintTo(const DetailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureDetailTest : public ::testing::TestWithParam<DetailCase> {
protected:
    // GoogleTest builds a new fixture for each case, so files and folders left by one case cannot
    // disturb the next. The folder is declared first and therefore outlives the run.
    TempFolder folder;
    RecordingExport run;
};

TEST_P(FailureDetailTest, NamesTheFileAndTheLine) {
    const DetailCase& c = GetParam();
    // Set before arrange is called, since cases that block an output create a folder under the
    // name this gives: o.bin, o.raw or o.log.
    run.request.outputName = "o";
    c.arrange(folder, run.request);
    const ExportReport& report = run.execute();

    EXPECT_EQ(report.outcome, ExportReport::Outcome::Failed);
    EXPECT_EQ(run.statusLine(), folder.statusWithPath(c.status));
    // The quotes are part of the search, so the whole path has to match and not just the beginning
    // of a longer one.
    EXPECT_NE(report.detail.find("\"" + folder.path(c.file) + "\""), std::string::npos) << report.detail;
    if (c.line > 0) {
        EXPECT_NE(report.detail.find("\", line " + std::to_string(c.line) + ": "), std::string::npos) << report.detail;
    } else {
        // A fault of the file as a whole must not point at a line, so even the wording for one is
        // ruled out.
        EXPECT_EQ(report.detail.find(", line "), std::string::npos) << report.detail;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStatus, FailureDetailTest,
    ::testing::Values(
        DetailCase{"InputDataFormat",
                   [](const TempFolder& f, ExportRequest& r) {
                       // The content is sound, which leaves the .txt name as the only thing to
                       // object to.
                       r.positionInput = f.write("pos.txt", kPosition);
                       r.depthInput = f.write("dpt.csv", kDepth);
                   },
                   "Input Data Format Error", "pos.txt", 0},
        DetailCase{"DepthFileMissing",
                   [](const TempFolder& f, ExportRequest& r) {
                       r.positionInput = f.write("pos.csv", kPosition);
                       // Only the path is formed here; nothing is written, so the file is missing.
                       r.depthInput = f.path("dpt.csv");
                   },
                   "Bin Input Data Error", "dpt.csv", 0},
        DetailCase{"DepthFileAFolder",
                   [](const TempFolder& f, ExportRequest& r) {
                       r.positionInput = f.write("pos.csv", kPosition);
                       // A folder under the file's name exists but cannot be read as a file, a
                       // different failure from a missing one.
                       std::filesystem::create_directory(f.root() / "dpt.csv");
                       r.depthInput = f.path("dpt.csv");
                   },
                   "Bin Input Data Error", "dpt.csv", 0},
        DetailCase{"DepthLineShort",
                   [](const TempFolder& f, ExportRequest& r) {
                       Pair(f, r, kPosition, DepthFileWithLine(6, DepthLine(2, std::string(212, '1'))));
                   },
                   "Bin Read Error", "dpt.csv", 6},
        DetailCase{"DepthLineWithoutTime",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, kPosition, DepthFileWithLine(4, "D,x,1,H,")); },
                   "Bin Read Error", "dpt.csv", 4},
        DetailCase{"DepthLineWithoutComma",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, kPosition, DepthFileWithLine(9, "D")); },
                   "Bin Read Error", "dpt.csv", 9},
        DetailCase{"DepthLineTooLong",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, kPosition, DepthFileWithLine(5, kLongLine)); },
                   "Bin Read Error", "dpt.csv", 5},
        DetailCase{"DepthFileOnePing",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, kPosition, DepthHeader() + DepthLine(0)); },
                   "Bin No Data Error", "dpt.csv", 0},
        DetailCase{"SoundingFileAFolder",
                   [](const TempFolder& f, ExportRequest& r) {
                       Pair(f, r, kPosition, kDepth);
                       std::filesystem::create_directory(f.root() / "o.bin");
                   },
                   "Bin Output Data Error", "o.bin", 0},
        DetailCase{"PositionFileMissing",
                   [](const TempFolder& f, ExportRequest& r) {
                       r.positionInput = f.path("pos.csv");
                       r.depthInput = f.write("dpt.csv", kDepth);
                   },
                   "Raw Input Data Error", "pos.csv", 0},
        DetailCase{"PositionLineTooLong",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, PositionFileWithLine(3, kLongLine), kDepth); },
                   "Raw Input Data Error", "pos.csv", 3},
        DetailCase{"RawSurveyFileAFolder",
                   [](const TempFolder& f, ExportRequest& r) {
                       Pair(f, r, kPosition, kDepth);
                       std::filesystem::create_directory(f.root() / "o.raw");
                   },
                   "Raw Output Data Error", "o.raw", 0},
        DetailCase{"PositionLineFewCommas",
                   [](const TempFolder& f, ExportRequest& r) { Pair(f, r, PositionFileWithLine(3, "1,2,3,4"), kDepth); },
                   "Raw Output TimeTag Error", "pos.csv", 3},
        DetailCase{"PositionLineWithoutTime",
                   [](const TempFolder& f, ExportRequest& r) {
                       Pair(f, r, PositionFileWithLine(5, "1,2,3,4,0,noon"), kDepth);
                   },
                   "Raw Output TimeTag Error", "pos.csv", 5},
        DetailCase{"PositionDepthNotANumber",
                   [](const TempFolder& f, ExportRequest& r) {
                       // The time in the last field is readable, so the fourth field, the depth,
                       // is the one at fault.
                       Pair(f, r, PositionFileWithLine(4, "1,2,3,deep,0,10:30:2"), kDepth);
                   },
                   "Raw Output Depth Error", "pos.csv", 4},
        DetailCase{"PositionScaleOutOfRange",
                   [](const TempFolder& f, ExportRequest& r) {
                       Pair(f, r, PositionFileWithLine(2, PositionLine(0, "512345.67", "40000")), kDepth);
                   },
                   "Raw Output Scale Error", "pos.csv", 2},
        DetailCase{"PositionCatalogMissing",
                   [](const TempFolder& f, ExportRequest& r) {
                       // The d1.csv listed below is never written: the run is expected to fail on
                       // the catalog itself, before a listed file matters.
                       r.positionInput = f.path("pos.log");
                       r.depthInput = f.write("dpt.log", "d1.csv\n");
                   },
                   "Input Position Log Error", "pos.log", 0},
        DetailCase{"DepthCatalogAFolder",
                   [](const TempFolder& f, ExportRequest& r) {
                       r.positionInput = f.write("pos.log", "p1.csv\n");
                       std::filesystem::create_directory(f.root() / "dpt.log");
                       r.depthInput = f.path("dpt.log");
                   },
                   "Input Depth Log Error", "dpt.log", 0},
        DetailCase{"ExportListAFolder",
                   [](const TempFolder& f, ExportRequest& r) {
                       Catalogs(f, r, kPosition, kDepth);
                       std::filesystem::create_directory(f.root() / "o.log");
                   },
                   "Output Log Error", "o.log", 0},
        DetailCase{"CatalogPairDepthLineShort",
                   [](const TempFolder& f, ExportRequest& r) {
                       Catalogs(f, r, kPosition, DepthFileWithLine(7, DepthLine(3, "12")));
                   },
                   "Create Bin File Error d1.csv", "d1.csv", 7},
        DetailCase{"CatalogPairPositionLineWithoutTime",
                   [](const TempFolder& f, ExportRequest& r) {
                       Catalogs(f, r, PositionFileWithLine(2, "1,2,3,4,0,x"), kDepth);
                   },
                   "Create Raw File Error p1.csv", "p1.csv", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// In a catalog run the detail of a failed pair names the pair first, by its catalog lines.
TEST(CatalogFailureDetail, NamesThePairByItsCatalogLines) {
    TempFolder folder;
    RecordingExport run;
    run.request.outputName = "o";
    Catalogs(folder, run.request, kPosition, DepthFileWithLine(6, DepthLine(2, std::string(212, '1'))));
    run.execute();
    // Compared whole, to pin the order: the pair's number, both names as the catalogs list them,
    // then the file's full path, the line and the reason.
    EXPECT_EQ(run.report.detail,
              "pair 1: p1.csv and d1.csv: depth file \"" + folder.path("d1.csv") + "\", line 6: 212 of 250 samples");
}

// Where the system refuses, its own reason is given.
TEST(SystemFailureDetail, GivesTheSystemsReason) {
    TempFolder folder;
    RecordingExport run;
    run.request.positionInput = folder.write("pos.csv", kPosition);
    run.request.depthInput = folder.path("dpt.csv");
    run.request.outputName = "o";
    run.execute();
    // The system's wording comes from a helper, so this comparison does not fix one text for it.
    EXPECT_EQ(run.report.detail,
              "cannot open depth file \"" + folder.path("dpt.csv") + "\": " + testing::MissingFileReason());
}

// An output on a full disk is named with the system's reason, for the sounding file, the raw
// survey file and the export list alike.
TEST(SystemFailureDetail, FullDiskNamesTheOutputAndTheSystemsReason) {
    // Writes to /dev/full fail with "no space left", which gives a full disk without mounting one.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    struct Case {
        const char* output;  // the output that is a link to the full device
        const char* status;
        const char* detail;
    };
    // The export list is checked after the loop, because it needs a catalog run while these two
    // need a single pair.
    const Case cases[] = {
        {"o.bin", "Bin Output Data Error", "cannot write sounding file"},
        {"o.raw", "Raw Output Data Error", "cannot write raw survey file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // A new folder for each output, so the link made for one is gone when the next is tried.
        TempFolder folder;
        RecordingExport run;
        run.request.outputName = "o";
        Pair(folder, run.request, kPosition, kDepth);
        std::filesystem::create_symlink("/dev/full", folder.root() / c.output);
        run.execute();
        EXPECT_EQ(run.statusLine(), c.status);
        // The detail must give the output's own path, not the device that the link leads to.
        EXPECT_EQ(run.report.detail,
                  std::string(c.detail) + " \"" + folder.path(c.output) + "\": No space left on device");
    }
    TempFolder folder;
    RecordingExport run;
    run.request.outputName = "o";
    Catalogs(folder, run.request, kPosition, kDepth);
    std::filesystem::create_symlink("/dev/full", folder.root() / "o.log");
    run.execute();
    EXPECT_EQ(run.statusLine(), "Output Log Error");
    // Only the end of the message is searched for, so the words before "export list" are left
    // open.
    EXPECT_NE(run.report.detail.find("export list \"" + folder.path("o.log") + "\": No space left on device"),
              std::string::npos)
        << run.report.detail;
}

}  // namespace
}  // namespace ostrel
