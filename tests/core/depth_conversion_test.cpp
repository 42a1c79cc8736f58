/*
 * Converts depth files built in memory and checks the binary sounding file byte by byte or field
 * by field. DepthLine and DepthFileWithLines make the text, the fixture writes it to a temporary
 * folder and converts it to line7.bin, and RecordAt with the functions built on it picks values
 * out of the result. Settings are read from the fixture's request at each conversion, so a test
 * changes them before it calls convert. A second conversion in one test replaces the files of the
 * first, while the status history goes on growing.
 */
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_settings.h"
#include "sounding/depth_conversion.h"
#include "sounding/sounding_record.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

using testing::RecordingExport;
using testing::TempFolderTest;
using Bytes = std::vector<unsigned char>;
using Outcome = ConversionResult::Outcome;

// ---------------------------------------------------------------------------------------------
// Building depth files

// The ten digits 0 to 9, repeated 25 times.
std::string DigitSamples() {
    std::string samples;
    // Sample k is the digit k % 10, so samples read one place too early or too late give other
    // values.
    for (std::size_t k = 0; k < sounding::kSampleCount; ++k) samples += static_cast<char>('0' + k % 10);
    return samples;
}

// The time and the samples are put in as they are, unchecked, so that the tests of bad lines can
// pass an empty time or too few samples. The samples start after the comma that follows the
// channel.
std::string DepthLine(std::string_view time, char channel, std::string_view samples = DigitSamples()) {
    return "D," + std::string(time) + ",12.5," + channel + "," + std::string(samples);
}

// The same line end is used for the header and the data, so a CR LF file has it throughout.
// Without data lines the result is the header alone.
std::string DepthFileWithLines(const std::vector<std::string>& dataLines, std::string_view lineEnd = "\n") {
    std::string text = testing::DepthHeader(lineEnd);
    for (const std::string& line : dataLines) text += line + std::string(lineEnd);
    return text;
}

// count data lines at one second apart, alternating channels H and L.
std::vector<std::string> DepthDataLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(DepthLine("10:30:" + std::to_string(i % 60), i % 2 ? 'L' : 'H'));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Reading sounding files

std::size_t RecordCount(const std::string& file) {
    // An incomplete record at the end is reported but does not end the test; the division below
    // then leaves it out of the count.
    EXPECT_EQ(file.size() % sounding::kRecordSize, 0u);
    return file.size() / sounding::kRecordSize;
}

// Points into the string it is given, so the string must outlive the pointer, and the record has
// to be below RecordCount, which is not checked here. Unsigned bytes let values above 0x7F compare
// as they are written in the tests.
const unsigned char* RecordAt(const std::string& file, std::size_t record) {
    return reinterpret_cast<const unsigned char*>(file.data()) + record * sounding::kRecordSize;
}

// A copy of the header's bytes, so two headers compare as wholes.
Bytes HeaderOf(const std::string& file, std::size_t record) {
    const unsigned char* at = RecordAt(file, record);
    return Bytes(at, at + sounding::kHeaderSize);
}

std::vector<std::int16_t> SamplesOf(const std::string& file, std::size_t record) {
    std::vector<std::int16_t> samples;
    // Each sample takes two bytes, so sample k starts 2 * k bytes into the samples; the last, 249,
    // starts at byte 498.
    for (std::size_t k = 0; k < sounding::kSampleCount; ++k)
        samples.push_back(sounding::LoadInt16(RecordAt(file, record) + sounding::kSamplesOffset + 2 * k));
    return samples;
}

// For the two-byte fields only. The channel flag and the marker are single bytes, and the tests
// read them through RecordAt.
std::int16_t FieldOf(const std::string& file, std::size_t record, std::size_t offset) {
    return sounding::LoadInt16(RecordAt(file, record) + offset);
}

// The record's time of day in milliseconds, stored in four bytes.
std::int32_t TimeOf(const std::string& file, std::size_t record) {
    return sounding::LoadInt32(RecordAt(file, record) + sounding::kTimeOffset);
}

// ---------------------------------------------------------------------------------------------

class DepthConversionTest : public TempFolderTest {
protected:
    // Writes over the dep.csv of an earlier call, so a test can convert several texts in turn.
    ConversionResult convert(const std::string& depthFileText) {
        depthPath = folder.write("dep.csv", depthFileText);
        return convertFile(depthPath);
    }

    // The conversion with the settings of the request, as the Export command runs it: a failure's
    // message goes on the status line, and the sounding file is put in place at once, as at the end
    // of the pair.
    ConversionResult convertFile(const std::string& path) {
        SettingError settingError;
        const auto settings = ReadRecordSettings(run.request.settings, settingError);
        // Settings that cannot be read fail the test without ending it; value_or below then
        // supplies default settings, so an empty optional is never dereferenced.
        EXPECT_TRUE(settings) << settingError.text;
        // Before the conversion, which compares its output with the inputs known to the run. A
        // test that converts twice adds the same path twice.
        inputs.addInput(path);
        OutputFile soundingFile;
        const ConversionResult result = ConvertDepthData(
            {path, soundingPath, settings.value_or(sounding::RecordSettings{})}, inputs, soundingFile, run);
        // A conversion only returns its message, so the status line that the failure tests read
        // has to be set here.
        if (result.outcome == Outcome::Failed) run.status(result.message);
        // Done after a failure too: DepthBadLine expects the records written before the bad line
        // to be in place under the final name.
        soundingFile.commit();
        return result;
    }

    // Reads the file afresh at each call. A test that takes pointers with RecordAt keeps the text
    // in a variable first.
    std::string sounding() const { return folder.read("line7.bin"); }

    RecordingExport run;
    RunFiles inputs;
    // The folder belongs to the base class and so exists before these members are initialized from
    // it.
    std::string depthPath = folder.path("dep.csv");
    std::string soundingPath = folder.path("line7.bin");
};

TEST_F(DepthConversionTest, HandCheckedRecordOfChannelHWithDraft15) {
    // Two lines, because a file with fewer is refused, and with the same time, so that their
    // headers differ in the channel alone.
    const ConversionResult result =
        convert(DepthFileWithLines({DepthLine("10:30:05.25", 'H'), DepthLine("10:30:05.25", 'L')}));

    ASSERT_EQ(result.outcome, Outcome::Converted);
    // Counts epochs, not records: the H and the L line together make one.
    EXPECT_EQ(result.count, 1);
    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 2u);

    // All 35 bytes of the header, with the low byte of each number first. The time is 10 * 3600 +
    // 30 * 60 + 5.25 = 37 805.25 seconds; its 37 805 250 milliseconds are 0x0240DCC2, stored as C2
    // DC 40 02.
    const Bytes expectedHeader = {0x00, 0x00, 0x00, 0x00, 0x00,  // reserved
                                  0x00,                          // channel H
                                  0xC2, 0xDC, 0x40, 0x02,        // 37 805 250 ms
                                  0x0F, 0x00,                    // draft 15 cm
                                  0x4D,                          // "M"
                                  0x00, 0x00, 0x00, 0x00,        // scales, from the position file later
                                  0xFA, 0x00,                    // 250 samples
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(HeaderOf(file, 0), expectedHeader);

    Bytes expectedSamples;
    for (std::size_t k = 0; k < sounding::kSampleCount; ++k) {
        // The digit's value goes in the low byte, and the high byte stays 0 because no digit is
        // above 9.
        expectedSamples.push_back(static_cast<unsigned char>(k % 10));
        expectedSamples.push_back(0x00);
    }
    const unsigned char* samples = RecordAt(file, 0) + sounding::kSamplesOffset;
    // 500 bytes are the 250 samples of two bytes each.
    EXPECT_EQ(Bytes(samples, samples + 500), expectedSamples);

    Bytes secondHeader = expectedHeader;
    // The L record differs from the H record in this byte only.
    secondHeader[sounding::kChannelFlagOffset] = 0x01;
    EXPECT_EQ(HeaderOf(file, 1), secondHeader);
}

TEST_F(DepthConversionTest, SampleIsTheSignedCharacterCodeMinus48) {
    // Characters not changed below stay '0' and give the sample 0, which index 5 checks.
    std::string samples(sounding::kSampleCount, '0');
    samples[0] = '9';
    samples[1] = 'A';
    samples[2] = ' ';
    // As a signed character this is -56, so the sample is -56 - 48 = -104; read as unsigned it
    // would be 200 - 48 = 152.
    samples[3] = '\xC8';
    // A comma among the samples is a sample like the others, 44 - 48 = -4, and does not end the
    // field.
    samples[4] = ',';
    // In the last of the 250 places, where 127 - 48 gives 79, the largest sample a signed
    // character can yield.
    samples[249] = '\x7F';
    ASSERT_EQ(convert(DepthFileWithLines({DepthLine("1:0:0", 'H', samples), DepthLine("1:0:0", 'L')})).outcome,
              Outcome::Converted);

    const std::vector<std::int16_t> got = SamplesOf(sounding(), 0);
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(got[1], 17);
    EXPECT_EQ(got[2], -16);
    EXPECT_EQ(got[3], -104);
    EXPECT_EQ(got[4], -4);
    EXPECT_EQ(got[5], 0);
    EXPECT_EQ(got[249], 79);
}

TEST_F(DepthConversionTest, OnlyTheFirst250CharactersAfterTheSkippedOneAreSamples) {
    // The second line has the same 250 digits with nothing after them, so equal samples show that
    // the extra text was passed over.
    const std::string samples = DigitSamples() + "ZZZ,more,fields";
    ASSERT_EQ(convert(DepthFileWithLines({DepthLine("1:0:0", 'H', samples), DepthLine("1:0:0", 'L')})).outcome,
              Outcome::Converted);
    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 2u);
    EXPECT_EQ(SamplesOf(file, 0), SamplesOf(file, 1));
}

TEST_F(DepthConversionTest, TimeOfDayInMilliseconds) {
    // Hours, minutes and seconds may have one digit: "1:02:03.5" is 3 600 + 120 + 3.5 seconds.
    // Digits past the millisecond are cut off, not rounded, so 5.1239 gives 5 123. A second of 5.1
    // has no exact binary form but must still give 5 100, not 5 099. Text after the seconds, as in
    // " UTC", is ignored.
    const std::vector<std::pair<std::string, std::int32_t>> times = {
        {"10:30:05.25", 37805250}, {"1:02:03.5", 3723500}, {"0:0:5.1", 5100},
        {"12:34:5.1", 45245100},   {"0:0:5.1239", 5123},   {"23:59:59.999 UTC", 86399999}};
    std::vector<std::string> lines;
    // H on all the lines: the channels need not alternate for the file to be converted.
    for (const auto& [text, ms] : times) lines.push_back(DepthLine(text, 'H'));
    ASSERT_EQ(convert(DepthFileWithLines(lines)).outcome, Outcome::Converted);

    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), times.size());
    // The time's text is added to a failure, as the index alone would not show which form went
    // wrong.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(TimeOf(file, i), times[i].second) << times[i].first;
}

TEST_F(DepthConversionTest, ChannelFlagIsZeroOnlyForUpperCaseH) {
    ASSERT_EQ(convert(DepthFileWithLines({DepthLine("1:0:0", 'H'), DepthLine("1:0:0", 'h'), DepthLine("1:0:0", 'X'),
                                          DepthLine("1:0:0", ' ')}))
                  .outcome,
              Outcome::Converted);
    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 4u);
    EXPECT_EQ(RecordAt(file, 0)[sounding::kChannelFlagOffset], 0);
    // A lower-case h, another letter and a blank all count as the other channel and are not
    // errors.
    EXPECT_EQ(RecordAt(file, 1)[sounding::kChannelFlagOffset], 1);
    EXPECT_EQ(RecordAt(file, 2)[sounding::kChannelFlagOffset], 1);
    EXPECT_EQ(RecordAt(file, 3)[sounding::kChannelFlagOffset], 1);
}

TEST_F(DepthConversionTest, ScalesFromTheDialogGoIntoEveryRecord) {
    // With this off, the two scales typed in the request are stored; in the hand-checked record
    // above they are zero.
    run.request.settings.scalesFromPositionFile = false;
    run.request.settings.scaleWidth = "25";
    run.request.settings.endOfScale = "40";
    // Not tied to the switch above: the draft is stored in either case. A negative one checks that
    // the sign is kept.
    run.request.settings.draft = "-5";
    ASSERT_EQ(convert(DepthFileWithLines(DepthDataLines(3))).outcome, Outcome::Converted);

    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(FieldOf(file, i, sounding::kScaleWidthOffset), 25);
        EXPECT_EQ(FieldOf(file, i, sounding::kEndOfScaleOffset), 40);
        EXPECT_EQ(FieldOf(file, i, sounding::kDraftOffset), -5);
        EXPECT_EQ(FieldOf(file, i, sounding::kSampleCountOffset), 250);
        EXPECT_EQ(RecordAt(file, i)[sounding::kMarkerOffset], 'M');
    }
}

TEST_F(DepthConversionTest, CountsEpochsAndShowsEachRecordIndex) {
    const ConversionResult three = convert(DepthFileWithLines(DepthDataLines(3)));
    ASSERT_EQ(three.outcome, Outcome::Converted);
    // Epochs are whole pairs of records, so 3 records give 3 / 2 = 1 and the 5 below give 2; the
    // odd record is still written.
    EXPECT_EQ(three.count, 1);
    EXPECT_EQ(RecordCount(sounding()), 3u);
    // Indexes start at 0, so the last one shown is one less than the record count. Checked before
    // the second conversion adds its own.
    EXPECT_EQ(run.statusHistory, (std::vector<std::string>{"0", "1", "2"}));

    const ConversionResult five = convert(DepthFileWithLines(DepthDataLines(5)));
    ASSERT_EQ(five.outcome, Outcome::Converted);
    EXPECT_EQ(five.count, 2);
    // Records added after the earlier ones would make 8.
    EXPECT_EQ(RecordCount(sounding()), 5u) << "a new conversion truncates the sounding file";
}

TEST_F(DepthConversionTest, LastLineWithoutLineFeedIsConverted) {
    std::string text = DepthFileWithLines(DepthDataLines(3));
    // Takes away the final line feed only, leaving the last line's samples complete.
    text.pop_back();
    const ConversionResult result = convert(text);
    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(RecordCount(sounding()), 3u);
    // The index of the third record, which shows that the line without a line feed was counted as
    // well.
    EXPECT_EQ(run.statusLine(), "2");
}

TEST_F(DepthConversionTest, CrLfInputGivesTheSameFileAsLfInput) {
    const std::vector<std::string> lines = DepthDataLines(4);
    ASSERT_EQ(convert(DepthFileWithLines(lines, "\n")).outcome, Outcome::Converted);
    // Kept as a copy, because the next conversion writes to the same path.
    const std::string fromLf = sounding();
    ASSERT_EQ(convert(DepthFileWithLines(lines, "\r\n")).outcome, Outcome::Converted);
    EXPECT_EQ(sounding(), fromLf);
}

TEST_F(DepthConversionTest, LongLinesAreReadWhole) {
    // Puts the time more than 3 000 characters into the line; with the tail below, the line is
    // over 8 000 long. A reader that split it would take the rest for another line and fail or
    // give a wrong record count.
    const std::string longId(3000, '7');
    const std::string longTail(5000, 'x');
    const ConversionResult result =
        convert(DepthFileWithLines({longId + "," + "10:30:05.25,12.5,H," + DigitSamples() + longTail,
                                    DepthLine("10:30:06", 'L', std::string(250, '5'))}));
    ASSERT_EQ(result.outcome, Outcome::Converted);
    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 2u);
    EXPECT_EQ(TimeOf(file, 0), 37805250);
    EXPECT_EQ(SamplesOf(file, 0)[9], 9);
    // The second record has its own time and samples of 5 throughout, so reading is known to have
    // gone on at the right line.
    EXPECT_EQ(TimeOf(file, 1), 37806000);
    EXPECT_EQ(SamplesOf(file, 1)[0], 5);
}

// ---------------------------------------------------------------------------------------------
// A bad data line stops the conversion and leaves the records of the lines before it.

struct BadLineCase {
    // Names the test as well, so it has to be unique among the cases and fit for a test name.
    const char* name;
    std::string line;
};

void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes over the conversion fixture with its convert and adds the bad line as the parameter.
class DepthBadLine : public DepthConversionTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(DepthBadLine, IsABinReadErrorAfterTheEarlierRecords) {
    // Two good lines come first, so the file has enough data and the failure can only be the read
    // error.
    std::vector<std::string> lines = DepthDataLines(2);
    lines.push_back(GetParam().line);
    // A good line after the bad one: if bad lines were merely skipped, there would be three
    // records instead of two.
    lines.push_back(DepthLine("10:31:00", 'H'));

    const ConversionResult result = convert(DepthFileWithLines(lines));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // No epoch is stored for a failed conversion, even though the two records before the bad line
    // make one.
    EXPECT_EQ(result.storedCount(), 0);
    EXPECT_EQ(run.statusLine(), "Bin Read Error");

    ASSERT_TRUE(folder.exists("line7.bin"));
    const std::string file = sounding();
    ASSERT_EQ(RecordCount(file), 2u);
    // The second good line, at 10:30:01, is 37 801 seconds into the day, so the records kept are
    // the ones from before the bad line.
    EXPECT_EQ(TimeOf(file, 1), 37801000);
}

// Each line breaks one rule. Only249Samples drops the first digit and is one character short,
// while NoSamples ends at the channel, without the comma before the samples. The time 600:00:00
// can be read but is 2 160 000 000 milliseconds, above the 2 147 483 647 that the signed field
// holds.
INSTANTIATE_TEST_SUITE_P(
    Lines, DepthBadLine,
    ::testing::Values(BadLineCase{"NoComma", "D 10:30:05.25 12.5 H " + DigitSamples()},
                      BadLineCase{"OneComma", "D,10:30:05.25 12.5 H " + DigitSamples()},
                      BadLineCase{"TwoCommas", "D,10:30:05.25,12.5 H " + DigitSamples()},
                      BadLineCase{"NoSamples", "D,10:30:05.25,12.5,H"},
                      BadLineCase{"Only249Samples", DepthLine("10:30:05.25", 'H', DigitSamples().substr(1))},
                      BadLineCase{"TimeWithoutSeconds", DepthLine("10:30", 'H')},
                      BadLineCase{"TimeNotANumber", DepthLine("ten past", 'H')},
                      BadLineCase{"EmptyTime", DepthLine("", 'H')},
                      BadLineCase{"TimeBeyondSigned32BitMilliseconds", DepthLine("600:00:00", 'H')},
                      BadLineCase{"EmptyLine", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DepthConversionTest, FewerThanTwoDataLinesIsBinNoDataError) {
    std::string oneLineWithoutLineFeed = DepthFileWithLines(DepthDataLines(1));
    // A single data line that also lacks its line feed is still one line, not an error of another
    // kind.
    oneLineWithoutLineFeed.pop_back();
    // From nothing at all, through two lines of text and a header without data, to one data line
    // with and without its line feed.
    for (const std::string& text : {std::string(), std::string("Depth export\nRun 7\n"), DepthFileWithLines({}),
                                    DepthFileWithLines(DepthDataLines(1)), oneLineWithoutLineFeed}) {
        // The length of the text tells which of them failed.
        SCOPED_TRACE(text.size());
        // Replaces what the round before left, which would be the very message expected here, so
        // the check below cannot pass on an old status.
        run.statusHistory = {"stale"};
        const ConversionResult result = convert(text);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.storedCount(), 0);
        EXPECT_EQ(run.statusLine(), "Bin No Data Error");
    }
}

TEST_F(DepthConversionTest, SignedSettingsAreStoredAsTheirValue) {
    // A leading plus sign is accepted and changes nothing in the value.
    run.request.settings.draft = "+15";
    run.request.settings.scalesFromPositionFile = false;
    // With the 32767 below, the two ends of what a signed 16-bit field can hold; both have to be
    // stored without wrapping.
    run.request.settings.scaleWidth = "-32768";
    run.request.settings.endOfScale = "32767";
    ASSERT_EQ(convert(DepthFileWithLines(DepthDataLines(2))).outcome, Outcome::Converted);
    const std::string file = sounding();
    // Read from the second record, since the settings go into the later records as well as the
    // first.
    EXPECT_EQ(FieldOf(file, 1, sounding::kDraftOffset), 15);
    EXPECT_EQ(FieldOf(file, 1, sounding::kScaleWidthOffset), -32768);
    EXPECT_EQ(FieldOf(file, 1, sounding::kEndOfScaleOffset), 32767);
}

}  // namespace
}  // namespace ostrel
