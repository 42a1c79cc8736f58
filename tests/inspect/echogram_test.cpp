/*
 * Checks the grey image built from a sounding file pixel by pixel. Synthetic records put one
 * strong sample at a known depth, and the tests turn that sample number into a row below plotTop
 * and the record into a column right of plotLeft. Black stands for the strongest sample and white
 * for the weakest. Further tests cover the legend, the time marks, the squeezing of many records
 * into few columns, and input that gives no image.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "inspect/echogram.h"
#include "support/temp_folder.h"
#include "synthetic_files.h"

namespace ostrel::inspect {
namespace {

using ostrel::testing::TempFolderTest;

constexpr std::int32_t kStart = 8 * 3600 * 1000;  // 08:00:00.000
constexpr int kHighBottom = 120;
constexpr int kLowBottom = 180;
constexpr std::uint8_t kNearWhite = 240;

// Weak noise (0 to 2) above the seabed, the echo (70) on the bottom sample, fading below it.
ostrel::testing::SampleValues BottomAt(int bottom) {
    // With bottom 120, sample 121 is 19, sample 140 is 0, and the values stay 0 from there on.
    // bottom is captured by value, so the function can outlive this call.
    return [bottom](int k) -> std::int16_t {
        if (k < bottom) return static_cast<std::int16_t>(k % 3);
        if (k == bottom) return 70;
        return static_cast<std::int16_t>(std::max(0, 20 - (k - bottom)));
    };
}

// 40 epochs: the "H" seabed on sample 120, the other channel's on sample 180.
class EchogramTest : public TempFolderTest {
protected:
    // The base class is built first, so folder can already be written to here.
    std::string path =
        folder.write("run.bin", ostrel::testing::SoundingFile(40, kStart, BottomAt(kHighBottom), BottomAt(kLowBottom)));
};

TEST_F(EchogramTest, SeabedOfChannelHIsABlackRowOnWhite) {
    const Echogram e = MakeEchogram(path);
    ASSERT_TRUE(e.ok()) << e.error;
    EXPECT_EQ(e.records, 40);
    ASSERT_EQ(e.columns, 40);
    ASSERT_EQ(e.rows, 250);
    EXPECT_EQ(e.weakest, 0);
    EXPECT_EQ(e.strongest, 70);
    for (int c = 0; c < e.columns; ++c) {
        SCOPED_TRACE(c);
        const int x = e.plotLeft + c;
        EXPECT_EQ(e.image.at(x, e.plotTop + kHighBottom), 0);
        // Sample 30 holds 0, and so does sample 180, more than 20 below this channel's seabed. A
        // black pixel on row 180 would mean that the other channel was drawn.
        EXPECT_GE(e.image.at(x, e.plotTop + 30), kNearWhite);
        EXPECT_GE(e.image.at(x, e.plotTop + kLowBottom), kNearWhite);
        // Below the seabed the echo fades: darker than the water, lighter than the seabed.
        const std::uint8_t below = e.image.at(x, e.plotTop + kHighBottom + 1);
        EXPECT_GT(below, 0);
        EXPECT_LT(below, kNearWhite);
    }
}

TEST_F(EchogramTest, OtherChannelDrawsItsOwnSeabed) {
    EchogramOptions options;
    options.channel = 'L';
    const Echogram e = MakeEchogram(path, options);
    ASSERT_TRUE(e.ok()) << e.error;
    EXPECT_EQ(e.records, 40);
    for (int c = 0; c < e.columns; ++c) {
        EXPECT_EQ(e.image.at(e.plotLeft + c, e.plotTop + kLowBottom), 0);
        // Sample 120 is water in this channel (120 % 3 is 0), so a dark pixel here would come from
        // channel H.
        EXPECT_GE(e.image.at(e.plotLeft + c, e.plotTop + kHighBottom), kNearWhite);
    }
}

TEST_F(EchogramTest, LegendRunsFromBlackToWhiteBesideThePlotAndTimeIsMarkedBelowIt) {
    const Echogram e = MakeEchogram(path);
    ASSERT_TRUE(e.ok());
    const int x = e.legendLeft + e.legendWidth / 2;
    EXPECT_GT(e.legendLeft, e.plotLeft + e.columns);
    EXPECT_EQ(e.image.at(x, e.plotTop), 0);
    EXPECT_EQ(e.image.at(x, e.plotTop + e.rows - 1), 255);
    EXPECT_LT(e.image.at(x, e.plotTop + e.rows / 2), e.image.at(x, e.plotTop + e.rows - 1));
    // The tick of the first record right below the plot's frame, and a label below that.
    EXPECT_EQ(e.image.at(e.plotLeft, e.plotTop + e.rows + 2), 0);
    // Counting starts 8 rows under the plot, which leaves out the tick tested above.
    int darkBelow = 0;
    for (int y = e.plotTop + e.rows + 8; y < e.image.height; ++y)
        for (int dx = 0; dx < 60; ++dx) darkBelow += e.image.at(e.plotLeft + dx, y) == 0;
    EXPECT_GT(darkBelow, 20);
}

TEST_F(EchogramTest, LongFileKeepsTheStrongestSampleOfEachBin) {
    // 10 records into 4 columns of 3, 2, 3 and 2 records; only record 7 (column 2) has an echo at sample 30.
    std::string file;
    for (int i = 0; i < 10; ++i) {
        file += ostrel::testing::SoundingRecord('H', kStart + 500 * i,
                                                [i](int k) -> std::int16_t { return k == 30 && i == 7 ? 90 : 0; });
    }
    EchogramOptions options;
    options.maxColumns = 4;
    const Echogram e = MakeEchogram(folder.write("ten.bin", file), options);
    ASSERT_TRUE(e.ok()) << e.error;
    EXPECT_EQ(e.records, 10);
    ASSERT_EQ(e.columns, 4);
    // Record 7 is the last of records 5 to 7, so a bin that kept its first sample would leave
    // column 2 white.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(e.image.at(e.plotLeft + c, e.plotTop + 30), c == 2 ? 0 : 255) << "column " << c;
}

TEST_F(EchogramTest, NothingToDrawOrNothingToRead) {
    const std::string onlyH = folder.write("h.bin", ostrel::testing::SoundingRecord('H', kStart, BottomAt(10)));
    EchogramOptions other;
    other.channel = 'L';
    EXPECT_EQ(MakeEchogram(onlyH, other).failure, Echogram::Failure::NoRecordOfChannel);
    // An empty file can be read, so it counts as holding no record of the channel; a missing one
    // cannot be read.
    EXPECT_EQ(MakeEchogram(folder.write("empty.bin", "")).failure, Echogram::Failure::NoRecordOfChannel);
    EXPECT_EQ(MakeEchogram(folder.path("missing.bin")).failure, Echogram::Failure::CannotRead);
}

TEST_F(EchogramTest, EqualSamplesEverywhereStillDraw) {
    const auto five = [](int) -> std::int16_t { return 5; };
    const Echogram e = MakeEchogram(folder.write("flat.bin", ostrel::testing::SoundingFile(3, kStart, five, five)));
    ASSERT_TRUE(e.ok());
    // The weakest and strongest sample are equal here, which leaves no range to scale by; the
    // result must be white.
    EXPECT_EQ(e.image.at(e.plotLeft, e.plotTop), 255);
}

}  // namespace
}  // namespace ostrel::inspect
