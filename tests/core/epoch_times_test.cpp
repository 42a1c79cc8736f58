// A pair whose depth file's epoch times are not its position file's (a depth file of another run,
// or of another hour) still converts, and its run warns: how many epochs differ and by how much.
// The export compares the epochs as inspect compares the two files it wrote, and both agree on
// every pair, whichever way the pair was converted.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "inspect/epoch_alignment.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

using testing::DepthHeader;
using testing::PositionFileOfLines;
using testing::RecordingExport;
using testing::TempFolderTest;

// A depth file of records records whose epoch i lies at 10:30:i plus the seconds shift(i) gives.
template <typename Shift>
std::string DepthFileShifted(int records, Shift shift) {
    std::string file = DepthHeader();
    for (int record = 0; record < records; ++record) {
        const int epoch = record / 2;
        const double seconds = epoch % 60 + shift(epoch);
        char time[32];
        std::snprintf(time, sizeof time, "%d:%d:%.3f", 10 + static_cast<int>(seconds) / 3600,
                      30 + epoch / 60 + (static_cast<int>(seconds) % 3600) / 60,
                      seconds - 60 * static_cast<int>(seconds / 60));
        file += "D," + std::string(time) + ",12.5," + (record % 2 ? "L" : "H") + ",0" + std::string(250, '3') + "\n";
    }
    return file;
}

struct TimesCase {
    const char* name;
    int positionLines;
    std::string depth;
    std::int64_t differing;  // epochs whose times differ, as inspect finds them
    std::int64_t compared;
};

class EpochTimesTest : public TempFolderTest, public ::testing::WithParamInterface<std::tuple<TimesCase, bool>> {};

TEST_P(EpochTimesTest, ExportWarnsOfThePairsInspectFindsDifferent) {
    const auto& [c, scalesFromFile] = GetParam();
    RecordingExport run;
    run.request.positionInput = folder.write("pos.csv", PositionFileOfLines(c.positionLines));
    run.request.depthInput = folder.write("dpt.csv", c.depth);
    run.request.outputName = "o";
    run.request.settings.scalesFromPositionFile = scalesFromFile;
    const ExportReport& report = run.execute();
    ASSERT_EQ(report.outcome, ExportReport::Outcome::Done);
    EXPECT_EQ(run.statusLine(), "Done");

    const inspect::EpochAlignmentResult inspected = inspect::AlignEpochs(folder.path("o.bin"), folder.path("o.raw"));
    ASSERT_TRUE(inspected.ok());
    EXPECT_EQ(inspected.alignment.times.differing(), c.differing);
    EXPECT_EQ(inspected.alignment.times.compared(), c.compared);
    if (c.differing == 0) {
        EXPECT_TRUE(report.warnings.empty());
    } else {
        ASSERT_EQ(report.warnings.size(), 1u);
        EXPECT_NE(
            report.warnings[0].find(std::to_string(c.differing) + " of " + std::to_string(c.compared) + " epochs"),
            std::string::npos)
            << report.warnings[0];
    }
}

const auto kNone = [](int) { return 0.0; };
const auto kAnHour = [](int) { return 3600.0; };

INSTANTIATE_TEST_SUITE_P(
    Pairs, EpochTimesTest,
    ::testing::Combine(
        ::testing::Values(TimesCase{"SameRun", 4, DepthFileShifted(6, kNone), 0, 3},
                          TimesCase{"AnHourLate", 4, DepthFileShifted(6, kAnHour), 3, 3},
                          TimesCase{"HalfASecondLateFromEpochTwo", 6,
                                    DepthFileShifted(10, [](int epoch) { return epoch >= 2 ? 0.5 : 0.0; }), 3, 5},
                          TimesCase{"OneMillisecondLateAgrees", 4, DepthFileShifted(6, [](int) { return 0.001; }), 0,
                                    3},
                          TimesCase{"FewerDepthEpochs", 7, DepthFileShifted(6, kAnHour), 3, 3},
                          TimesCase{"FewerPositionEpochs", 2, DepthFileShifted(10, kAnHour), 2, 2},
                          TimesCase{"OddRecordCount", 5, DepthFileShifted(7, kAnHour), 3, 3},
                          // A position file too large to be converted before the depth file: side by side.
                          TimesCase{"LargeRunOneEpochLate", 401,
                                    DepthFileShifted(800, [](int epoch) { return epoch == 250 ? 2.0 : 0.0; }), 1, 400}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ScalesFromFile" : "FixedScales");
    });

TEST_F(TempFolderTest, WarningSaysHowManyEpochsDifferAndByHowMuch) {
    RecordingExport run;
    run.request.positionInput = folder.write("pos.csv", PositionFileOfLines(4));
    run.request.depthInput = folder.write("dpt.csv", DepthFileShifted(6, [](int epoch) { return 3600.0 + epoch; }));
    run.request.outputName = "o";
    run.execute();
    EXPECT_EQ(
        run.report.warnings,
        std::vector<std::string>{
            "epoch times differ: 3 of 3 epochs by more than 1 ms; first: epoch 0 by 3600.000 s; largest: 3602.000 s"});
}

TEST_F(TempFolderTest, CatalogWarningNamesThePair) {
    RecordingExport run;
    folder.write("p1.csv", PositionFileOfLines(4));
    folder.write("d1.csv", DepthFileShifted(6, kNone));
    folder.write("p2.csv", PositionFileOfLines(4));
    folder.write("d2.csv", DepthFileShifted(6, kAnHour));
    run.request.positionInput = folder.write("pos.log", "p1.csv\np2.csv\n");
    run.request.depthInput = folder.write("dpt.log", "d1.csv\nd2.csv\n");
    run.request.outputName = "o";
    run.execute();
    EXPECT_EQ(run.report.outcome, ExportReport::Outcome::Done);
    ASSERT_EQ(run.report.warnings.size(), 1u);
    EXPECT_TRUE(run.report.warnings[0].starts_with("pair 2: p2.csv and d2.csv: epoch times differ: 3 of 3"))
        << run.report.warnings[0];
}

}  // namespace
}  // namespace ostrel
