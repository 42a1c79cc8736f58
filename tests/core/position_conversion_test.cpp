/*
 * Converts small position files to raw survey text and compares the result byte for byte, along
 * with the status lines and the scales patched into a sounding file. Epoch values are turned into
 * CSV lines, the fixture writes them to a temporary folder and runs the conversion, and raw()
 * reads back what was committed. The count in a result is the index of the last epoch converted,
 * so one epoch gives 0 and none gives -1. Parameterised fixtures built on the same base supply the
 * bad lines and the spellings of the scale field.
 */
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "raw/position_conversion.h"
#include "sounding/sounding_record.h"
#include "support/recording_export.h"
#include "support/scales_into_sounding_file.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

using testing::RecordingExport;
using testing::TempFolderTest;
using Outcome = ConversionResult::Outcome;

// ---------------------------------------------------------------------------------------------
// Building position files

struct Epoch {
    // The fields are text so that a case can hold blanks, hexadecimal or words. Designated
    // initialisers must follow the order of declaration here. The file has y before x, while the
    // POS record has x before y.
    std::string y = "5432109.87";
    std::string x = "512345.67";
    // depthA is copied twice into the EC2 record, and DFT holds depthB minus depthA: 12.49 - 12.34
    // gives 0.150.
    std::string depthA = "12.34";
    std::string depthB = "12.49";
    // Written to the raw file as seconds of the day: 10 * 3600 + 30 * 60 + 5.25 = 37805.250.
    std::string time = "10:30:05.25";
    std::optional<std::string> scale = "0";  // none: the line ends after field 41
};

// Builds fields 1 to 6 from the epoch, with a fixed "0" as field 5, then the fillers f7 to f41, so
// that the scale lands in field 42. Without a scale the line has 41 fields and 40 commas.
std::string PositionLine(const Epoch& epoch) {
    std::string line = epoch.y + "," + epoch.x + "," + epoch.depthA + "," + epoch.depthB + ",0," + epoch.time;
    for (int field = 7; field <= 41; ++field) line += ",f" + std::to_string(field);
    if (epoch.scale) line += "," + *epoch.scale;
    return line;
}

// The header comes first and every data line is ended, the last one too; a test that wants an open
// last line cuts the ending off itself.
std::string PositionFileWithLines(const std::vector<std::string>& dataLines, std::string_view lineEnd = "\n") {
    std::string text = testing::PositionHeader(lineEnd);
    for (const std::string& line : dataLines) text += line + std::string(lineEnd);
    return text;
}

std::string PositionFileWithEpochs(const std::vector<Epoch>& epochs, std::string_view lineEnd = "\n") {
    std::vector<std::string> lines;
    for (const Epoch& epoch : epochs) lines.push_back(PositionLine(epoch));
    return PositionFileWithLines(lines, lineEnd);
}

// Index 0 is 10:30:00, the time kFirstEpochAt103000 expects; the other fields keep their defaults.
Epoch EpochAt(int index, std::optional<std::string> scale = "0") {
    Epoch epoch;
    epoch.time = testing::EpochTime(index);
    epoch.scale = std::move(scale);
    return epoch;
}

// ---------------------------------------------------------------------------------------------
// Expected raw survey text

const std::string kRawHeader =
    "FTP NEW 2\r\n"
    "VER 11.1.8.2\r\n"
    "INF     -0.000000 0.000000 0.000000\r\n"
    "ELL WGS-84 6378137.000 298.257223563\r\n"
    "PRO TME -123.000000 0.999600 0.000000 0.000000 0.000000 500000.0000 0.0000\r\n"
    "DTM 0.00 0.00 0.00 0.00000 0.00000 0.00000 0.00000\r\n"
    "GEO ??? 0.000\r\n"
    "HVU 1.0000000000 1.0000000000\r\n"
    "TND 14:15:05 08/12/2011 240\r\n"
    "DEV 0 2068 \"Simulation\" 0 simulation.dll 0.0.0.0\r\n"
    "OFF 0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\r\n"
    "USR \"Kavro\" \"ZORVA\" 0x00000000 0\r\n"
    "EOH\r\n";

// The records of the default epoch at 10:30:00, the first of most files below.
const std::string kFirstEpochAt103000 =
    "POS 0 37800.000 512345.67 5432109.87\r\n"
    "EC2 0 37800.000 12.34 12.34\r\n"
    "DFT 0 37800.000 0.150\r\n";

// The mark that ends a finished file, with the time of the last epoch. Its flag is 1, where the
// mark after the first epoch has 0. A failed conversion does not write it.
std::string ClosingFix(const std::string& t) {
    return "FIX 099 " + t + " 1 0.000 0.000\r\n";
}

// ---------------------------------------------------------------------------------------------
// Sounding files to patch

std::string PatternedRecords(std::size_t records) {
    std::string bytes(records * sounding::kRecordSize, '\0');
    // The values repeat only after 251 bytes and neighbours differ (0, 7, 14, and at index 36 it
    // wraps to 1), so a scale written at a wrong offset is likely to show up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

// Returns a patched copy with the same value in both scale fields of one record. An epoch owns two
// records, so callers nest two calls. StoreInt16 settles the byte order, which keeps the
// expectation in step with the record layout.
std::string WithScales(std::string bytes, std::size_t record, std::int16_t value) {
    unsigned char scale[2];
    sounding::StoreInt16(scale, value);
    for (const std::size_t offset : {sounding::kScaleWidthOffset, sounding::kEndOfScaleOffset}) {
        bytes[record * sounding::kRecordSize + offset] = static_cast<char>(scale[0]);
        bytes[record * sounding::kRecordSize + offset + 1] = static_cast<char>(scale[1]);
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------

class PositionConversionTest : public TempFolderTest {
protected:
    ConversionResult convert(const std::string& positionText,
                             const std::optional<std::string>& sounding = std::nullopt) {
        // A second call in the same test replaces both pos.csv and line7.raw, so text from an
        // earlier conversion must be saved before converting again.
        positionPath = folder.write("pos.csv", positionText);
        return convertFile(positionPath, sounding);
    }

    // The conversion as the Export command runs it: a failure's message goes on the status line,
    // and the raw survey file is put in place at once, as at the end of the pair. Given a sounding
    // file, each epoch's scale goes into its two records as the conversion hands it over.
    ConversionResult convertFile(const std::string& path, const std::optional<std::string>& sounding = std::nullopt) {
        inputs.addInput(path);
        // Local to this call, so it has to be committed before the return for raw() to find the
        // file.
        OutputFile rawFile;
        const ConversionResult result =
            testing::ConvertPositionDataWithScalesInto(sounding, {path, rawPath}, inputs, rawFile, run);
        // Added after the conversion's own progress counts, so after a failure the message is the
        // latest status.
        if (result.outcome == Outcome::Failed) run.status(result.message);
        // Done for a failed conversion as well; the bad epoch tests rely on it to read the epochs
        // written before the failure.
        rawFile.commit();
        return result;
    }

    std::string raw() const { return folder.read("line7.raw"); }

    // Receives the conversion's progress, the index of each epoch in turn, in statusHistory.
    RecordingExport run;
    RunFiles inputs;
    // These initialisers use the folder of the base class, which is constructed before them.
    std::string positionPath = folder.path("pos.csv");
    std::string rawPath = folder.path("line7.raw");
    // Just a path: a test that passes it on writes line7.bin first.
    std::string soundingPath = folder.path("line7.bin");
};

// The default epoch comes second here so that its records follow the fix mark. That mark carries
// the second epoch's time, 37805.250, and stands before its POS record.
TEST_F(PositionConversionTest, HandCheckedEpochAsTheSecondOne) {
    const ConversionResult result = convert(PositionFileWithEpochs(std::vector<Epoch>{EpochAt(0), Epoch{}}));

    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(raw(), kRawHeader + kFirstEpochAt103000 +
                         "FIX 099 37805.250 0 0.000 0.000\r\n"
                         "POS 0 37805.250 512345.67 5432109.87\r\n"
                         "EC2 0 37805.250 12.34 12.34\r\n"
                         "DFT 0 37805.250 0.150\r\n" +
                         ClosingFix("37805.250"));
    EXPECT_EQ(run.statusHistory, (std::vector<std::string>{"0", "1"}));
}

// With a single epoch there is no mark with flag 0, since that one is written on reaching the
// second epoch; the closing mark is still there.
TEST_F(PositionConversionTest, OneDataLineIsConvertedWithCountZero) {
    const ConversionResult result = convert(PositionFileWithEpochs(std::vector<Epoch>{Epoch{}}));

    EXPECT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(raw(), kRawHeader +
                         "POS 0 37805.250 512345.67 5432109.87\r\n"
                         "EC2 0 37805.250 12.34 12.34\r\n"
                         "DFT 0 37805.250 0.150\r\n" +
                         ClosingFix("37805.250"));
}

TEST_F(PositionConversionTest, NoDataLineIsConvertedWithCountMinusOne) {
    // A header without data and a wholly empty file give the same result: the header block and a
    // closing mark at time 0.000.
    for (const std::string& text : {std::string("Y,X,Depth1,Depth2,Flag,Time\n"), std::string()}) {
        SCOPED_TRACE(text);
        const ConversionResult result = convert(text);
        EXPECT_EQ(result.outcome, Outcome::Converted);
        EXPECT_EQ(result.count, -1);
        EXPECT_EQ(raw(), kRawHeader + ClosingFix("0.000"));
    }
}

TEST_F(PositionConversionTest, EveryEpochHasItsThreeRecordsAndOneFixMarkFollowsTheFirst) {
    // Times need no leading zeros: "0:0:5.1" is 5.100, 1:02:03.5 is 3600 + 120 + 3.5 = 3723.500,
    // and 12:34:5.1 is 45245.100. The differences are 12.34 - 12.49 = -0.150, 1000 - (-1) =
    // 1001.000 and 16 - 0x10 = 0.000. The coordinates "x" and "y" pass through because they are
    // copied as text, not read as numbers. The third epoch has no fix mark before it.
    const ConversionResult result = convert(PositionFileWithEpochs(std::vector<Epoch>{
        Epoch{.depthA = "12.49", .depthB = "12.34", .time = "0:0:5.1"},
        Epoch{.y = "1", .x = "2", .depthA = "-1", .depthB = "1e3", .time = "1:02:03.5"},
        Epoch{.y = "y", .x = "x", .depthA = "0x10", .depthB = "16", .time = "12:34:5.1"},
    }));

    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(raw(), kRawHeader +
                         "POS 0 5.100 512345.67 5432109.87\r\n"
                         "EC2 0 5.100 12.49 12.49\r\n"
                         "DFT 0 5.100 -0.150\r\n"
                         "FIX 099 3723.500 0 0.000 0.000\r\n"
                         "POS 0 3723.500 2 1\r\n"
                         "EC2 0 3723.500 -1 -1\r\n"
                         "DFT 0 3723.500 1001.000\r\n"
                         "POS 0 45245.100 x y\r\n"
                         "EC2 0 45245.100 0x10 0x10\r\n"
                         "DFT 0 45245.100 0.000\r\n" +
                         ClosingFix("45245.100"));
    EXPECT_EQ(run.statusHistory, (std::vector<std::string>{"0", "1", "2"}));
}

// A leading blank in x gives two blanks after the time in the POS record. The depth is copied with
// its blank too, yet still reads as 12.34 for the difference.
TEST_F(PositionConversionTest, FieldsAreCopiedWithTheirBlanks) {
    ASSERT_EQ(convert(PositionFileWithEpochs(
                          std::vector<Epoch>{Epoch{.y = "5432109.87 ", .x = " 512345.67", .depthA = " 12.34"}}))
                  .outcome,
              Outcome::Converted);
    EXPECT_EQ(raw(), kRawHeader +
                         "POS 0 37805.250  512345.67 5432109.87 \r\n"
                         "EC2 0 37805.250  12.34  12.34\r\n"
                         "DFT 0 37805.250 0.150\r\n" +
                         ClosingFix("37805.250"));
}

// Six fields reach as far as the time, which is enough for the three records; the fillers and the
// scale may be missing.
TEST_F(PositionConversionTest, OnlyFiveCommasAreNeeded) {
    ASSERT_EQ(convert(PositionFileWithLines({std::string("5432109.87,512345.67,12.34,12.49,0,10:30:05.25")})).outcome,
              Outcome::Converted);
    EXPECT_EQ(raw(), kRawHeader +
                         "POS 0 37805.250 512345.67 5432109.87\r\n"
                         "EC2 0 37805.250 12.34 12.34\r\n"
                         "DFT 0 37805.250 0.150\r\n" +
                         ClosingFix("37805.250"));
}

TEST_F(PositionConversionTest, LastLineWithoutLineFeedIsConverted) {
    std::string text = PositionFileWithEpochs(std::vector<Epoch>{EpochAt(0), Epoch{}});
    // Cuts off the final line feed that the builder wrote, so the last epoch ends at the end of
    // the file.
    text.pop_back();
    const ConversionResult result = convert(text);
    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.count, 1);
    const std::string file = raw();
    // Compares just the tail: the closing mark must carry the time of the unended line, which
    // shows that the line was converted.
    EXPECT_EQ(file.substr(file.size() - ClosingFix("37805.250").size()), ClosingFix("37805.250"));
}

TEST_F(PositionConversionTest, CrLfInputGivesTheSameFileAsLfInput) {
    const std::vector<Epoch> epochs = {EpochAt(0), EpochAt(1), EpochAt(2)};
    ASSERT_EQ(convert(PositionFileWithEpochs(epochs, "\n")).outcome, Outcome::Converted);
    // Kept now, because the next conversion writes to the same line7.raw.
    const std::string fromLf = raw();
    ASSERT_EQ(convert(PositionFileWithEpochs(epochs, "\r\n")).outcome, Outcome::Converted);
    EXPECT_EQ(raw(), fromLf);
}

TEST_F(PositionConversionTest, LongFieldsAreCopiedWhole) {
    // 3008 characters, which must reach the POS record uncut. The long scale field stretches the
    // line further but is not evaluated, as no sounding file is given.
    const std::string longY = "5432109." + std::string(3000, '8');
    ASSERT_EQ(
        convert(PositionFileWithEpochs(std::vector<Epoch>{Epoch{.y = longY, .scale = "12.9" + std::string(2000, ' ')}}),
                std::nullopt)
            .outcome,
        Outcome::Converted);
    EXPECT_NE(raw().find("POS 0 37805.250 512345.67 " + longY + "\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// A bad epoch stops the conversion before anything of it is written; the epochs before it stay,
// in the raw survey file and in the scales of their sounding records.

struct BadEpochCase {
    const char* name;
    // The whole data line, since some cases have too few commas for PositionLine to build.
    std::string line;
    std::string status;
};

void PrintTo(const BadEpochCase& c, std::ostream* os) {
    *os << c.name;
}

// TEST_P needs both bases: the fixture for its folder and conversion, and the parameter interface
// for GetParam().
class PositionBadEpoch : public PositionConversionTest, public ::testing::WithParamInterface<BadEpochCase> {};

TEST_P(PositionBadEpoch, FailsAfterTheEarlierEpochs) {
    // Six records are enough for the three lines, so the untouched ones after the first pair are
    // due to the failure and not to the file's end.
    const std::string soundingBefore = PatternedRecords(6);
    folder.write("line7.bin", soundingBefore);

    // The bad line stands between two good ones with scales 7 and 9. The 7 must be stored, and the
    // 9 must not appear because the conversion stops before that line.
    const ConversionResult result =
        convert(PositionFileWithLines({PositionLine(EpochAt(0, "7")), GetParam().line, PositionLine(EpochAt(2, "9"))}),
                soundingPath);

    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The index of the last epoch stored, here the first one.
    EXPECT_EQ(result.storedCount(), 0);
    EXPECT_EQ(run.statusLine(), GetParam().status);
    // Neither the fix mark that would precede the second epoch nor a closing mark is there.
    EXPECT_EQ(raw(), kRawHeader + kFirstEpochAt103000);
    EXPECT_EQ(folder.read("line7.bin"), WithScales(WithScales(soundingBefore, 0, 7), 1, 7));
}

// The limits in figures: 600:00:00 is 2,160,000,000 ms, above the signed 32-bit maximum of
// 2,147,483,647. Both depths of DifferenceOverflows are finite, but 1e308 - (-1e308) is 2e308,
// beyond the largest double of about 1.8e308. A scale must fit 16 bits, from -32768 to 32767, and
// 1e5 is read as 100000. In FourCommas the time stands in field 5, so there is no sixth field to
// read. Unlike a scale, a depth that is empty or not a number is an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, PositionBadEpoch,
    ::testing::Values(
        BadEpochCase{"FourCommas", "5432109.87,512345.67,12.34,12.49,10:30:01", "Raw Output TimeTag Error"},
        BadEpochCase{"NoComma", "5432109.87 512345.67", "Raw Output TimeTag Error"},
        BadEpochCase{"EmptyLine", "", "Raw Output TimeTag Error"},
        BadEpochCase{"TimeWithoutSeconds", PositionLine(Epoch{.time = "10:30"}), "Raw Output TimeTag Error"},
        BadEpochCase{"TimeNotANumber", PositionLine(Epoch{.time = "noon"}), "Raw Output TimeTag Error"},
        BadEpochCase{"TimeBeyondSigned32BitMilliseconds", PositionLine(Epoch{.time = "600:00:00"}),
                     "Raw Output TimeTag Error"},
        BadEpochCase{"FirstDepthNotANumber", PositionLine(Epoch{.depthA = "abc"}), "Raw Output Depth Error"},
        BadEpochCase{"FirstDepthEmpty", PositionLine(Epoch{.depthA = ""}), "Raw Output Depth Error"},
        BadEpochCase{"SecondDepthNotANumber", PositionLine(Epoch{.depthB = "abc"}), "Raw Output Depth Error"},
        BadEpochCase{"SecondDepthEmpty", PositionLine(Epoch{.depthB = ""}), "Raw Output Depth Error"},
        BadEpochCase{"FirstDepthInfinite", PositionLine(Epoch{.depthA = "inf"}), "Raw Output Depth Error"},
        BadEpochCase{"SecondDepthInfinite", PositionLine(Epoch{.depthB = "-infinity"}), "Raw Output Depth Error"},
        BadEpochCase{"FirstDepthNan", PositionLine(Epoch{.depthA = "nan"}), "Raw Output Depth Error"},
        BadEpochCase{"SecondDepthOverflows", PositionLine(Epoch{.depthB = "1e999"}), "Raw Output Depth Error"},
        BadEpochCase{"DifferenceOverflows", PositionLine(Epoch{.depthA = "-1e308", .depthB = "1e308"}),
                     "Raw Output Depth Error"},
        BadEpochCase{"ScaleTooLarge", PositionLine(Epoch{.scale = "40000"}), "Raw Output Scale Error"},
        BadEpochCase{"ScaleJustAboveSigned16Bits", PositionLine(Epoch{.scale = "32768"}), "Raw Output Scale Error"},
        BadEpochCase{"ScaleJustBelowSigned16Bits", PositionLine(Epoch{.scale = "-32769"}), "Raw Output Scale Error"},
        BadEpochCase{"ScaleWithExponent", PositionLine(Epoch{.scale = "1e5"}), "Raw Output Scale Error"},
        BadEpochCase{"ScaleInfinite", PositionLine(Epoch{.scale = "inf"}), "Raw Output Scale Error"},
        BadEpochCase{"ScaleNan", PositionLine(Epoch{.scale = "nan"}), "Raw Output Scale Error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The header block is written before the first epoch is examined, so it remains; the good second
// line is not reached.
TEST_F(PositionConversionTest, BadFirstEpochLeavesTheHeaderBlock) {
    const ConversionResult result =
        convert(PositionFileWithLines({PositionLine(Epoch{.time = "noon"}), PositionLine(EpochAt(1))}));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(run.statusLine(), "Raw Output TimeTag Error");
    EXPECT_EQ(raw(), kRawHeader);
}

// ---------------------------------------------------------------------------------------------
// Scales

struct ScaleCase {
    const char* name;
    // An absent value ends the line after field 41, while an empty string leaves field 42 there
    // but blank; both mean scale 0.
    std::optional<std::string> field42;
    std::int16_t scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionScale : public PositionConversionTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PositionScale, GoesIntoBothRecordsOfTheEpoch) {
    // Two records, the pair that belongs to the single epoch.
    const std::string soundingBefore = PatternedRecords(2);
    folder.write("line7.bin", soundingBefore);

    const ConversionResult result =
        convert(PositionFileWithEpochs(std::vector<Epoch>{Epoch{.scale = GetParam().field42}}), soundingPath);

    ASSERT_EQ(result.outcome, Outcome::Converted) << run.statusLine();
    const std::int16_t v = GetParam().scale;
    // Compares the whole file, so any byte changed outside the two scale fields fails the test as
    // well.
    EXPECT_EQ(folder.read("line7.bin"), WithScales(WithScales(soundingBefore, 0, v), 1, v));
}

// The fraction is cut off towards zero: 12.9 becomes 12, -3.7 becomes -3 and -0.5 becomes 0. The
// range applies to the value after the cut, so 32767.9 and -32768.9 pass although 32768 and -32769
// are refused. Reading stops at the first character that does not fit, so "25m" gives 25, and text
// with no number at all gives 0 instead of an error. Fields after the 42nd are ignored.
INSTANTIATE_TEST_SUITE_P(Field42, PositionScale,
                         ::testing::Values(ScaleCase{"Positive", "12.9", 12}, ScaleCase{"Negative", "-3.7", -3},
                                           ScaleCase{"Empty", "", 0}, ScaleCase{"FortyCommas", std::nullopt, 0},
                                           ScaleCase{"NotANumber", "abc", 0}, ScaleCase{"LeadingBlank", " 7", 7},
                                           ScaleCase{"MoreFieldsAfter", "12.9,3,4", 12},
                                           ScaleCase{"Hexadecimal", "0x10", 16}, ScaleCase{"SmallNegative", "-0.5", 0},
                                           ScaleCase{"Largest", "32767.9", 32767},
                                           ScaleCase{"Smallest", "-32768.9", -32768},
                                           ScaleCase{"TrailingText", "25m", 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PositionConversionTest, EpochsPatchRecordsPairwiseAndThoseBeyondTheFileDoNothing) {
    // 240 records hold 120 epochs, and the loop makes one more, whose records would be 240 and
    // 241.
    const std::string soundingBefore = PatternedRecords(240);
    folder.write("line7.bin", soundingBefore);
    std::vector<Epoch> epochs;
    std::string expected = soundingBefore;
    for (int i = 0; i < 121; ++i) {
        // Runs from 1 to 100 and starts again, so neighbouring epochs differ and a pair patched
        // with the wrong epoch's scale is noticed. The ".5" added below is cut off on conversion.
        const auto scale = static_cast<std::int16_t>(i % 100 + 1);
        epochs.push_back(EpochAt(i, std::to_string(scale) + ".5"));
        // Epoch i owns records 2 * i and 2 * i + 1; for i = 120 nothing is expected to change.
        if (i < 120) expected = WithScales(WithScales(expected, 2 * i, scale), 2 * i + 1, scale);
    }

    const ConversionResult result = convert(PositionFileWithEpochs(epochs), soundingPath);

    ASSERT_EQ(result.outcome, Outcome::Converted) << run.statusLine();
    // The epoch beyond the sounding file is still converted and counted: 121 epochs, last index
    // 120.
    EXPECT_EQ(result.count, 120);
    EXPECT_EQ(folder.read("line7.bin"), expected);
    EXPECT_EQ(run.statusLine(), "120");
}

TEST_F(PositionConversionTest, WithoutSoundingFileTheScalesAreNeitherReadNorWritten) {
    const std::string soundingBefore = PatternedRecords(2);
    folder.write("line7.bin", soundingBefore);

    // With a sounding file either scale would stop the conversion with "Raw Output Scale Error".
    // Here line7.bin exists but is not handed over, so both epochs convert. They share the default
    // time, which is no error either.
    const ConversionResult result = convert(
        PositionFileWithEpochs(std::vector<Epoch>{Epoch{.scale = "40000"}, Epoch{.scale = "inf"}}), std::nullopt);

    EXPECT_EQ(result.outcome, Outcome::Converted) << run.statusLine();
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(folder.read("line7.bin"), soundingBefore);
}

}  // namespace
}  // namespace ostrel
