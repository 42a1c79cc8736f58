// When the scales come from the position file, a pair's two conversions run side by side and
// every sounding record is written once with its final scales. The files must be exactly those of
// the depth conversion followed by the position conversion that writes each epoch's scale into
// its two records, in every case: both succeed, either fails anywhere, the files hold different
// numbers of epochs. A pair is one unit: when either conversion fails, neither file is put in
// place.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "conversion/epoch_scales.h"
#include "export/export_command.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "support/recording_export.h"
#include "support/scales_into_sounding_file.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"
#include "text/messages.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// The position line of an epoch with a scale of its own, so that a record with the wrong epoch's
// scale shows.
std::string ScaledPositionLine(int epoch) {
    return testing::PositionLine(epoch, "512345.67", std::to_string(epoch % 97 + 3));
}

std::string PositionFileOfLines(int lines, std::optional<int> brokenLine = {}, std::optional<int> badScaleLine = {}) {
    std::string text = testing::PositionHeader();
    for (int epoch = 0; epoch < lines; ++epoch) {
        if (epoch == brokenLine) text += "no time on this line\n";
        else if (epoch == badScaleLine) text += testing::PositionLine(epoch, "512345.67", "1e9") + "\n";
        else text += ScaledPositionLine(epoch) + "\n";
    }
    return text;
}

std::string DepthFileOfLines(int lines, std::optional<int> brokenLine = {}) {
    std::string text = testing::DepthHeader();
    for (int record = 0; record < lines; ++record)
        text += (record == brokenLine ? std::string("no commas on this line") : testing::DepthLine(record)) + "\n";
    return text;
}

struct PairCase {
    const char* name;
    std::string position;  // its text; empty: there is no position file
    std::string depth;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// What the depth conversion followed by the position conversion leave: the files (or nothing
// where the pair put none in place), the final status and the counts.
struct Outcome {
    std::optional<std::string> sounding;
    std::optional<std::string> raw;
    std::string status;
    PairCounts counts;
};

class SinglePassTest : public testing::TempFolderTest, public ::testing::WithParamInterface<PairCase> {
protected:
    void SetUp() override {
        fs::create_directory(folder.root() / "side");
        fs::create_directory(folder.root() / "after");
        for (const char* run : {"side", "after"}) {
            if (!GetParam().position.empty()) folder.write(std::string(run) + "/pos.csv", GetParam().position);
            folder.write(std::string(run) + "/dpt.csv", GetParam().depth);
        }
    }

    std::optional<std::string> fileIn(const std::string& name) const {
        return folder.exists(name) ? std::optional(folder.read(name)) : std::nullopt;
    }

    Outcome sideBySide() {
        testing::RecordingExport run;
        run.request.positionInput = folder.path("side/pos.csv");
        run.request.depthInput = folder.path("side/dpt.csv");
        run.request.outputName = "o";
        const ExportReport& report = run.execute();
        return {fileIn("side/o.bin"), fileIn("side/o.raw"), report.status.value_or(""), report.lastCounts};
    }

    // The one-after-the-other reference, from the two conversions themselves.
    Outcome oneAfterTheOther() {
        testing::RecordingExport progress;
        RunFiles files;
        files.addInput(folder.path("after/dpt.csv"));
        files.addInput(folder.path("after/pos.csv"));
        files.addOutput(folder.path("after/o.bin"));
        files.addOutput(folder.path("after/o.raw"));
        Outcome outcome;
        OutputFile sounding;
        const ConversionResult depth = ConvertDepthData(
            {folder.path("after/dpt.csv"), folder.path("after/o.bin"), {15, 0, 0}}, files, sounding, progress);
        sounding.commit();
        if (!depth.converted()) {
            outcome.status = std::string(depth.message);
            return outcome;
        }
        outcome.counts.depth = depth.count;
        OutputFile raw;
        const ConversionResult position = testing::ConvertPositionDataWithScalesInto(
            folder.path("after/o.bin"), {folder.path("after/pos.csv"), folder.path("after/o.raw")}, files, raw,
            progress);
        raw.commit();
        outcome.counts.position = position.storedCount();
        outcome.status = position.converted() ? std::string(message::kDone) : std::string(position.message);
        if (position.converted()) {
            outcome.sounding = fileIn("after/o.bin");
            outcome.raw = fileIn("after/o.raw");
        }
        return outcome;
    }
};

TEST_P(SinglePassTest, LeavesWhatOneConversionAfterTheOtherLeaves) {
    const Outcome expected = oneAfterTheOther();
    const Outcome got = sideBySide();
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.counts, expected.counts);
    ASSERT_EQ(got.sounding.has_value(), expected.sounding.has_value());
    if (expected.sounding) {
        EXPECT_TRUE(*got.sounding == *expected.sounding) << "the sounding files differ";
    }
    ASSERT_EQ(got.raw.has_value(), expected.raw.has_value());
    if (expected.raw) {
        EXPECT_TRUE(*got.raw == *expected.raw) << "the raw survey files differ";
    }
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

// A position file of a few epochs is converted before the depth file; one of 5,000 epochs is larger
// than the scales kept without waiting and is converted beside it. 5,000 epochs are also more
// than a block of scales and more than a buffer of records.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SinglePassTest,
    ::testing::Values(PairCase{"BothConvert", PositionFileOfLines(6), DepthFileOfLines(10)},
                      PairCase{"BothConvertManyEpochs", PositionFileOfLines(5001), DepthFileOfLines(10000)},
                      PairCase{"PositionFailsInTheMiddle", PositionFileOfLines(5001, 2500), DepthFileOfLines(10000)},
                      PairCase{"PositionFailsOnItsFirstLine", PositionFileOfLines(5, 0), DepthFileOfLines(10)},
                      PairCase{"PositionScaleOutOfRange", PositionFileOfLines(6, {}, 3), DepthFileOfLines(10)},
                      PairCase{"PositionFileMissing", "", DepthFileOfLines(10)},
                      PairCase{"FewerPositionEpochs", PositionFileOfLines(3), DepthFileOfLines(10)},
                      PairCase{"MorePositionEpochs", PositionFileOfLines(9), DepthFileOfLines(10)},
                      PairCase{"OddNumberOfRecords", PositionFileOfLines(6), DepthFileOfLines(11)},
                      PairCase{"DepthFailsInTheMiddle", PositionFileOfLines(5001), DepthFileOfLines(10000, 9000)},
                      PairCase{"DepthFailsOnItsFirstLine", PositionFileOfLines(6), DepthFileOfLines(10, 0)},
                      PairCase{"DepthHoldsOneRecord", PositionFileOfLines(6), DepthFileOfLines(1)},
                      PairCase{"BothFail", PositionFileOfLines(6, 2), DepthFileOfLines(10, 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// Scales taken once the position conversion has finished: the putter never waits for a taker
// that is not there. What it cannot keep it drops, and says so, rather than wait for ever.
TEST(EpochScalesTakenAfterwards, KeepWhatFitsAndTellOfTheRest) {
    for (const std::size_t put :
         {std::size_t{1}, EpochScales::kPutWithoutWaiting, 2 * EpochScales::kPutWithoutWaiting}) {
        EpochScales scales(EpochScales::Taker::Afterwards);
        for (std::size_t i = 0; i < put; ++i) scales.put({static_cast<std::int16_t>(i % 1000), 0});
        scales.finish();
        std::size_t taken = 0;
        while (const auto scale = scales.take()) {
            ASSERT_EQ(scale->scale, static_cast<std::int16_t>(taken % 1000));
            ++taken;
        }
        EXPECT_EQ(scales.overflowed(), taken < put) << put;
        EXPECT_GE(taken, std::min(put, EpochScales::kPutWithoutWaiting)) << put;
    }
}

}  // namespace
}  // namespace ostrel
