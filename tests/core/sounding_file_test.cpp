/*
 * Checks the byte layout of a sounding record and the patching of scales into a sounding file
 * already on disk. The record tests store values or build a header in memory and compare the bytes
 * with literal ones. The patch tests write a patterned file into a temporary folder, open a stream
 * on it, patch records by zero-based index, close the stream and only then compare the whole file
 * with an expected copy changed in memory. Closing comes first because its result is also where a
 * failed write shows.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sounding/scale_patch.h"
#include "sounding/sounding_record.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;
using Bytes = std::vector<unsigned char>;

Bytes Slice(const unsigned char* at, std::size_t size) {
    return Bytes(at, at + size);
}

// Bytes are spelled out here because a load that undoes a store proves nothing about byte order.
// For example 37805250 is 0x0240DCC2, stored low byte first as C2 DC 40 02.
TEST(SoundingRecord, NumbersAreLittleEndianTwosComplement) {
    unsigned char bytes[4] = {};
    sounding::StoreInt16(bytes, 0x1234);
    EXPECT_EQ(Slice(bytes, 2), (Bytes{0x34, 0x12}));
    sounding::StoreInt16(bytes, -2);
    EXPECT_EQ(Slice(bytes, 2), (Bytes{0xFE, 0xFF}));
    sounding::StoreInt32(bytes, 37805250);
    EXPECT_EQ(Slice(bytes, 4), (Bytes{0xC2, 0xDC, 0x40, 0x02}));
    sounding::StoreInt32(bytes, -2);
    EXPECT_EQ(Slice(bytes, 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));

    // The ends of the range and -1 show a load that loses the sign or widens a byte wrongly.
    for (const std::int16_t v : {std::int16_t{-32768}, std::int16_t{-1}, std::int16_t{0}, std::int16_t{32767}}) {
        sounding::StoreInt16(bytes, v);
        EXPECT_EQ(sounding::LoadInt16(bytes), v);
    }
    for (const std::int32_t v : {INT32_MIN, -1, 0, 45245100, INT32_MAX}) {
        sounding::StoreInt32(bytes, v);
        EXPECT_EQ(sounding::LoadInt32(bytes), v);
    }
}

// 10:30:05.25 is 37805.25 seconds, so 37805250 milliseconds, held in bytes 6 to 9. The draft of 15
// follows as 0F 00, and FA 00 from byte 17 is the sample count of 250.
TEST(SoundingRecord, HeaderOfChannelHAt103005_25WithDraft15) {
    sounding::Header header = sounding::MakeHeaderTemplate(15, 0, 0);
    sounding::SetChannel(header, 'H');
    sounding::SetTimeOfDay(header, 37805250);

    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC2, 0xDC, 0x40, 0x02, 0x0F, 0x00,
                            0x4D, 0x00, 0x00, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

TEST(SoundingRecord, TemplateHoldsDialogScalesAndChannelFlagFollowsTheLetter) {
    sounding::Header header = sounding::MakeHeaderTemplate(-5, 25, 40);
    EXPECT_EQ(sounding::LoadInt16(&header[sounding::kDraftOffset]), -5);
    EXPECT_EQ(sounding::LoadInt16(&header[sounding::kScaleWidthOffset]), 25);
    EXPECT_EQ(sounding::LoadInt16(&header[sounding::kEndOfScaleOffset]), 40);

    // The flag is 0 for a capital H and 1 for these other letters, lower case included. '\xC8' is
    // negative where char is signed.
    for (const char letter : {'h', 'X', ' ', '\xC8'}) {
        sounding::SetChannel(header, letter);
        EXPECT_EQ(header[sounding::kChannelFlagOffset], 1) << "letter " << int(letter);
    }
    sounding::SetChannel(header, 'H');
    EXPECT_EQ(header[sounding::kChannelFlagOffset], 0);

    // One value goes into both scales, bytes 13 to 16. The draft before them and the sample count
    // right behind them must keep their values, which the next two checks show.
    sounding::SetScales(header.data(), -3);
    EXPECT_EQ(Slice(&header[13], 4), (Bytes{0xFD, 0xFF, 0xFD, 0xFF}));
    EXPECT_EQ(sounding::LoadInt16(&header[sounding::kDraftOffset]), -5);
    EXPECT_EQ(sounding::LoadInt16(&header[sounding::kSampleCountOffset]), 250);
}

// A sounding file whose every byte differs from its neighbours, so any stray write shows.
std::string PatternedRecords(std::size_t records, std::size_t extraBytes = 0) {
    std::string bytes(records * sounding::kRecordSize + extraBytes, '\0');
    // Each byte is 7 more than the one before, modulo 251: byte 35 is 245 and byte 36 is 252 % 251
    // = 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

// Makes the expected bytes without going through the patch stream. The record must lie wholly
// inside the string, as nothing here checks the index.
void SetScalesOf(std::string& bytes, std::size_t record, std::int16_t value) {
    unsigned char scale[2];
    sounding::StoreInt16(scale, value);
    for (const std::size_t offset : {sounding::kScaleWidthOffset, sounding::kEndOfScaleOffset}) {
        bytes[record * sounding::kRecordSize + offset] = static_cast<char>(scale[0]);
        bytes[record * sounding::kRecordSize + offset + 1] = static_cast<char>(scale[1]);
    }
}

// Takes the string by value, so the caller's original stays as it was and calls can be nested, one
// for each patched record.
std::string WithScales(std::string bytes, std::size_t record, std::int16_t value) {
    SetScalesOf(bytes, record, value);
    return bytes;
}

class ScalePatchTest : public TempFolderTest {};

TEST_F(ScalePatchTest, RewritesOnlyTheTwoScaleFieldsOfTheRecord) {
    const std::string original = PatternedRecords(3);
    const std::string path = folder.write("line7.bin", original);

    SoundingPatchStream stream;
    ASSERT_TRUE(stream.open(path));
    PatchSoundingScale(stream, 1, 300);
    PatchSoundingScale(stream, 2, -3);
    EXPECT_TRUE(stream.close());

    EXPECT_EQ(folder.read("line7.bin"), WithScales(WithScales(original, 1, 300), 2, -3));
}

TEST_F(ScalePatchTest, ThousandsOfRecordsInAnyOrder) {
    const std::string original = PatternedRecords(3001);
    const std::string path = folder.write("line7.bin", original);
    std::string expected = original;

    SoundingPatchStream stream;
    ASSERT_TRUE(stream.open(path));
    for (std::int64_t record = 0; record < 3001; ++record) {
        // Values run from -350 to 349 and start again every 700 records, so neighbouring records
        // differ and both signs occur.
        const auto value = static_cast<std::int16_t>(record % 700 - 350);
        PatchSoundingScale(stream, record, value);
        SetScalesOf(expected, static_cast<std::size_t>(record), value);
    }
    // Jumps back and forth over records already patched. 4242 lies outside the first pass's
    // values, so a rewrite that was lost would show.
    for (const std::int64_t record : {2999, 5, 1500, 1023, 1024, 0}) {
        PatchSoundingScale(stream, record, 4242);
        SetScalesOf(expected, static_cast<std::size_t>(record), 4242);
    }
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(folder.read("line7.bin"), expected);
}

TEST_F(ScalePatchTest, PastTheEndChangesNothingThenOrLaterAndIsNoError) {
    const std::string original = PatternedRecords(3);
    const std::string path = folder.write("line7.bin", original);

    SoundingPatchStream stream;
    ASSERT_TRUE(stream.open(path));
    // Three records have the indexes 0 to 2, so 3 is the first one past the end. After it even the
    // patch of record 0, which exists, is dropped, and close still reports success.
    PatchSoundingScale(stream, 3, 12);
    PatchSoundingScale(stream, 0, 12);
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(folder.read("line7.bin"), original);
}

TEST_F(ScalePatchTest, RecordWithATruncatedHeaderCountsAsPastTheEnd) {
    // The 20 extra bytes would hold both scales, which end at byte 16, but not the whole 35-byte
    // header. The record must therefore be left alone.
    const std::string original = PatternedRecords(3, 20);
    const std::string path = folder.write("line7.bin", original);

    SoundingPatchStream stream;
    ASSERT_TRUE(stream.open(path));
    PatchSoundingScale(stream, 3, 12);
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(folder.read("line7.bin"), original);
}

TEST_F(ScalePatchTest, OpenNeedsAnExistingFile) {
    SoundingPatchStream missing;
    EXPECT_FALSE(missing.open(folder.path("missing.bin")));
    // Opening for patching must not create the file as a side effect.
    EXPECT_FALSE(folder.exists("missing.bin"));

    SoundingPatchStream overFolder;
    EXPECT_FALSE(overFolder.open(folder.root().string()));
}

TEST_F(ScalePatchTest, FailedWriteIsReportedOnClose) {
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. The patch call
    // hands back no result here, so the failure has to come out of close.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    SoundingPatchStream stream;
    ASSERT_TRUE(stream.open("/dev/full"));
    PatchSoundingScale(stream, 0, 12);
    EXPECT_FALSE(stream.close());
}

}  // namespace
}  // namespace ostrel
