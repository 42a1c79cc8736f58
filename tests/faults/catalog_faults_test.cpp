// A catalog export against failing disks, damaged catalogs and awkward paths: it stops at the pair
// that failed and names it, keeps the pairs before in the export list, and never changes an input.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "sounding/sounding_record.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

#ifdef _WIN32
#include <windows.h>

#include "files/windows_text.h"
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using testing::RecordingExport;
using testing::TempFolderTest;
using Kind = ExportReport::Outcome;

template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Catalogs pos.log and dpt.log in the test's folder, outputs named line7, and the files they may
// list: two sound pairs pos1/dpt1 and pos2/dpt2 of two epochs, an empty file and junk.
class CatalogFaultTest : public TempFolderTest {
protected:
    CatalogFaultTest() {
        folder.write("pos1.csv", PositionFileOfEpochs(2));
        folder.write("dpt1.csv", DepthFileOfEpochs(2));
        folder.write("pos2.csv", PositionFileOfEpochs(2));
        folder.write("dpt2.csv", DepthFileOfEpochs(2));
        folder.write("empty.csv", "");
        folder.write("junk.csv", testing::Junk(5000, ","));
        run.request.positionInput = folder.path("pos.log");
        run.request.depthInput = folder.path("dpt.log");
        run.request.outputName = "line7";
    }

    void writeCatalogs(std::string_view positions, std::string_view depths) {
        folder.write("pos.log", positions);
        folder.write("dpt.log", depths);
    }

    bool isOutput(const fs::path& file) const {
        const std::string name = Utf8Path(file.filename());
        return file.parent_path() == FsPath(run.request.positionInput).parent_path() &&
               name.starts_with(run.request.outputName) &&
               (name.ends_with(".raw") || name.ends_with(".bin") || name.ends_with(".log"));
    }

    std::map<fs::path, std::string> inputs() const {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.root()))
            if (entry.is_regular_file() && !isOutput(entry.path()))
                files[entry.path()] = testing::ReadFile(entry.path());
        return files;
    }

    // Runs the export and checks what every run must hold: no input changed, and the status line
    // says Done exactly for a success.
    ExportReport runExport() {
        const auto before = inputs();
        const ExportReport outcome = run.execute();
        for (const auto& [path, bytes] : before)
            EXPECT_TRUE(fs::is_regular_file(path) && testing::ReadFile(path) == bytes) << path << " changed";
        EXPECT_EQ(outcome.outcome == Kind::Done, run.statusLine() == "Done");
        for (const std::string& status : run.statusHistory)
            EXPECT_TRUE(outcome.outcome == Kind::Done || status != "Done") << "Done was shown for a failure";
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{}) << "an unfinished output file was left";
        return outcome;
    }

    std::string exportList() const { return folder.exists("line7.log") ? folder.read("line7.log") : "(none)"; }

    RecordingExport run;
};

// ---------------------------------------------------------------------------------------------
// A full disk

class CatalogFullDiskTest : public CatalogFaultTest {
protected:
    void SetUp() override {
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
        writeCatalogs("pos1.csv\npos2.csv\n", "dpt1.csv\ndpt2.csv\n");
    }
};

TEST_F(CatalogFullDiskTest, ExportListOnAFullDiskIsAnOutputError) {
    fs::create_symlink("/dev/full", folder.path("line7.log"));

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Output Log Error");
}

TEST_F(CatalogFullDiskTest, SoundingFileOfAPairOnAFullDiskNamesItsDepthFile) {
    fs::create_symlink("/dev/full", folder.path("line72.bin"));

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Create Bin File Error " + folder.path("dpt2.csv"));
    EXPECT_EQ(exportList(), "line71.raw\r\n");
}

TEST_F(CatalogFullDiskTest, RawSurveyFileOfAPairOnAFullDiskNamesItsPositionFile) {
    fs::create_symlink("/dev/full", folder.path("line71.raw"));

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Create Raw File Error " + folder.path("pos1.csv"));
    EXPECT_EQ(exportList(), "(none)") << "a run that converted no pair wrote an export list";
}

// ---------------------------------------------------------------------------------------------
// Outputs and inputs where the file system has something else

TEST_F(CatalogFaultTest, OutputFolderThatIsARegularFileIsAnOutputError) {
    writeCatalogs("pos1.csv\n", "dpt1.csv\n");
    folder.write("notafolder", "a regular file");
    run.request.outputName = "notafolder/line7";

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Output Log Error");
}

// ---------------------------------------------------------------------------------------------
// Damaged catalogs and listed files

struct DamagedCatalogs {
    std::string name;
    std::string positions;
    std::string depths;
    std::string status;      // a listed name follows "Create ... Error " as a path in the folder
    std::string exportList;  // "(none)": a run that converted no pair leaves no export list
};

void PrintTo(const DamagedCatalogs& catalogs, std::ostream* os) {
    *os << catalogs.name;
}

class DamagedCatalogTest : public CatalogFaultTest, public ::testing::WithParamInterface<DamagedCatalogs> {};

TEST_P(DamagedCatalogTest, StopsAtTheFailedPairAndNamesIt) {
    const DamagedCatalogs& catalogs = GetParam();
    writeCatalogs(catalogs.positions, catalogs.depths);

    runExport();
    EXPECT_EQ(run.statusLine(), folder.statusWithPath(catalogs.status));
    EXPECT_EQ(exportList(), catalogs.exportList);
}

const std::string kJunkName = testing::Junk(300, "\n\r/");
#ifdef _WIN32
// A listed name that is not UTF-8 is read in the system's ANSI code page on Windows.
const std::string kJunkNameAsRead = Utf8FromAnsi(kJunkName);
#else
const std::string kJunkNameAsRead = kJunkName;
#endif

INSTANTIATE_TEST_SUITE_P(
    Catalogs, DamagedCatalogTest,
    ::testing::Values(
        DamagedCatalogs{"Empty", "", "", "Done", "(none)"},
        DamagedCatalogs{"NulByteInAName", "pos1.csv\npos2.csv\n", Bytes("dpt1.csv\ndpt2.csv\0x\n"),
                        "Create Bin File Error dpt2.csv\\x00x", "line71.raw\r\n"},
        DamagedCatalogs{"OnlyCarriageReturns", "pos1.csv\rpos2.csv\r", "dpt1.csv\rdpt2.csv\r",
                        "Create Bin File Error dpt1.csv\\x0Ddpt2.csv\\x0D", "(none)"},
        DamagedCatalogs{"NameOverTheLineLimit", "pos1.csv\n", std::string((1 << 20) + 1, 'd') + "\n",
                        "Input Depth Log Error", "(none)"},
        DamagedCatalogs{"CatalogOverTheSizeLimit", std::string(1 << 19, '\n') + std::string(1 << 19, '\n') + "\n",
                        "dpt1.csv\n", "Input Position Log Error", "(none)"},
        DamagedCatalogs{"JunkName", "pos1.csv\n", kJunkName + "\n",
                        "Create Bin File Error " + NameWithControlBytesEscaped(kJunkNameAsRead), "(none)"},
        DamagedCatalogs{"FolderName", "pos1.csv\n", ".\n", "Create Bin File Error .", "(none)"},
        DamagedCatalogs{"EmptyDepthFile", "pos1.csv\npos2.csv\n", "dpt1.csv\nempty.csv\n",
                        "Create Bin File Error empty.csv", "line71.raw\r\n"},
        DamagedCatalogs{"JunkPositionFile", "junk.csv\n", "dpt1.csv\n", "Create Raw File Error junk.csv", "(none)"},
        DamagedCatalogs{"LastLineWithoutLineFeed", "pos1.csv\npos2.csv", "dpt1.csv\ndpt2.csv", "Done",
                        "line71.raw\r\nline72.raw\r\n"}),
    [](const auto& info) { return info.param.name; });

#ifdef _WIN32
// Catalogs written by cmd ("dir /b > list.log": the console's OEM code page) or by an editor in the
// ANSI code page: a line that is not UTF-8 names the file it names in either code page. In the
// Western code pages, "ä" is byte 0xE4 in ANSI (1252) and byte 0x84 in OEM (437, 850), where ANSI
// reads 0x84 as another letter.
TEST_F(CatalogFaultTest, NamesInTheAnsiOrTheOemCodePageFindTheirFiles) {
    if (GetACP() != 1252 || (GetOEMCP() != 437 && GetOEMCP() != 850)) {
        GTEST_SKIP() << "the test's bytes are those of the Western code pages";
    }
    folder.write("f\xC3\xA4hre1_pos.csv", PositionFileOfEpochs(2));
    folder.write("f\xC3\xA4hre1_dpt.csv", DepthFileOfEpochs(2));
    writeCatalogs("f\xE4hre1_pos.csv\r\nf\x84hre1_pos.csv\r\n", "f\x84hre1_dpt.csv\r\nf\xE4hre1_dpt.csv\r\n");
    EXPECT_EQ(runExport().outcome, Kind::Done) << run.statusLine();
    EXPECT_EQ(exportList(), "line71.raw\r\nline72.raw\r\n");
}
#endif

}  // namespace
}  // namespace ostrel
