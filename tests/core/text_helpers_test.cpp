/*
 * Checks the helpers that take survey text apart and write numbers back as text: lines, comma
 * fields, numbers, times of day and integer settings. Where the C library defines the same
 * reading, the test runs sscanf, strtod or snprintf on the same text and demands the same success
 * and the same value, down to the sign of zero. Literal expectations cover the places where the
 * helpers are stricter than the library or where it gives no defined answer, such as integers that
 * do not fit. The file-based tests write their input into a temporary folder first.
 */
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "text/comma_fields.h"
#include "text/integer_setting.h"
#include "text/line_reader.h"
#include "text/number_text.h"
#include "text/numbers.h"
#include "text/time_of_day.h"

namespace ostrel {
namespace {

using testing::TempFolderTest;

// ---------------------------------------------------------------------------------------------
// Line reader

std::vector<std::string> ReadAllLines(const std::string& path) {
    // The loop ends on a false from next, which can mean the end of the file or a failed read. The
    // check of failed after it tells the two apart. Lines are copied into strings, so the result
    // outlives the reader.
    LineReader reader(path);
    EXPECT_TRUE(reader.isOpen());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    EXPECT_FALSE(reader.failed());
    return lines;
}

struct LineCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by argument type and prints the short name instead of the case's
// contents.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderSplits : public TempFolderTest, public ::testing::WithParamInterface<LineCase> {};
class LineReaderTest : public TempFolderTest {};

TEST_P(LineReaderSplits, YieldsExactlyTheLinesOfTheFile) {
    const std::string path = folder.write("input.csv", GetParam().content);
    EXPECT_EQ(ReadAllLines(path), GetParam().lines);
}

// A single carriage return goes, and only when a line feed follows directly: "a\r\r\n" gives
// "a\r", and one at the end of the file stays. A final line feed opens no further empty line, so
// "a\n" is one line, while "\n\r\n\nx" is three empty lines and "x".
INSTANTIATE_TEST_SUITE_P(LineEnds, LineReaderSplits,
                         ::testing::Values(LineCase{"EmptyFile", "", {}}, LineCase{"OneTerminatedLine", "a\n", {"a"}},
                                           LineCase{"LastLineWithoutLineFeed", "a\nb", {"a", "b"}},
                                           LineCase{"OnlyLineWithoutLineFeed", "abc", {"abc"}},
                                           LineCase{"CarriageReturnBeforeLineFeedDropped", "a\r\nb\r\n", {"a", "b"}},
                                           LineCase{"CarriageReturnInsideLineKept", "a\rb\n", {"a\rb"}},
                                           LineCase{"OnlyOneCarriageReturnDropped", "a\r\r\n", {"a\r"}},
                                           LineCase{"CarriageReturnAtEndOfFileKept", "a\nb\r", {"a", "b\r"}},
                                           LineCase{"EmptyLinesAreLines", "\n\r\n\nx", {"", "", "", "x"}},
                                           LineCase{"MixedLineEnds", "h\r\nd1\nd2\r\n", {"h", "d1", "d2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineReaderTest, ReadsLongLinesWholeAcrossAnyBufferBoundary) {
    // Line lengths sweep past every plausible buffer size, so some CR LF pairs straddle a refill.
    std::vector<std::string> expected;
    std::string content;
    for (int i = 0; i < 260; ++i) {
        // The lengths jump about and do not repeat: i = 0 gives an empty line, 1 gives 7919, and 9
        // gives 71271 - 70001 = 1270. Line feeds and CR LF pairs thus fall at many different
        // offsets in the file.
        const std::size_t length = (static_cast<std::size_t>(i) * 7919) % 70001;
        expected.push_back(std::string(length, static_cast<char>('a' + i % 26)));
        content += expected.back() + (i % 2 ? "\r\n" : "\n");
    }
    // The last line has no line feed and is longer than the others, so it must be put together and
    // handed out at the end of the file.
    expected.push_back(std::string(100000, 'z'));
    content += expected.back();

    EXPECT_EQ(ReadAllLines(folder.write("long.csv", content)), expected);
}

TEST_F(LineReaderTest, SkipPassesOverLinesAndReportsAnEarlyEnd) {
    const std::string path = folder.write("input.csv", "h1\nh2\nh3\nd1\n");
    {
        LineReader reader(path);
        ASSERT_TRUE(reader.skip(3));
        std::string_view line;
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line, "d1");
        EXPECT_FALSE(reader.next(line));
    }
    {
        // A new reader starts at the top again. The file holds four lines, so skipping five has to
        // report false.
        LineReader reader(path);
        EXPECT_FALSE(reader.skip(5));
    }
}

TEST_F(LineReaderTest, MissingFileIsNotOpen) {
    LineReader reader(folder.path("missing.csv"));
    EXPECT_FALSE(reader.isOpen());
}

TEST_F(LineReaderTest, FolderGivesNoLines) {
    LineReader reader(folder.root().string());
    std::string_view line;
    // Whether a folder can be opened for reading depends on the platform, and both answers are
    // accepted. If it opens, the first read must fail and be reported as a failure, not pass for
    // an empty file.
    if (reader.isOpen()) {
        EXPECT_FALSE(reader.next(line));
        EXPECT_TRUE(reader.failed());
    }
}

// ---------------------------------------------------------------------------------------------
// Comma fields

TEST(CommaFields, SplitsOnlyAtCommasWithoutTrimming) {
    // Fields are counted from 1, and field n ends at comma n. The last field, here the fourth, has
    // no comma after it and runs to the end of the line.
    const CommaFields fields(" a ,b,,d ", CommaFields::kMaxCommas);
    ASSERT_EQ(fields.commas(), 3);
    EXPECT_EQ(fields.field(1), " a ");
    EXPECT_EQ(fields.field(2), "b");
    EXPECT_EQ(fields.field(3), "");
    EXPECT_EQ(fields.field(4), "d ");
    EXPECT_EQ(fields.afterComma(1), "b,,d ");
    EXPECT_EQ(fields.afterComma(3), "d ");
}

TEST(CommaFields, LineWithoutCommaIsOneField) {
    const CommaFields fields("no commas here", 5);
    EXPECT_EQ(fields.commas(), 0);
    EXPECT_EQ(fields.field(1), "no commas here");
}

TEST(CommaFields, LocatesNoMoreCommasThanWanted) {
    std::string line = "f1";
    for (int n = 2; n <= 50; ++n) line += ",f" + std::to_string(n);

    // The line has 49 commas, but the search stops at the fifth, so commas() tells how many were
    // located, not how many the line holds.
    const CommaFields five(line, 5);
    EXPECT_EQ(five.commas(), 5);
    EXPECT_EQ(five.field(5), "f5");

    const CommaFields all(line, CommaFields::kMaxCommas);
    // kMaxCommas is 41. What follows the last located comma is the whole rest of the line, further
    // commas included, which the size check confirms.
    EXPECT_EQ(all.commas(), 41);
    EXPECT_EQ(all.field(41), "f41");
    EXPECT_EQ(all.afterComma(41).substr(0, 4), "f42,");
    EXPECT_EQ(all.afterComma(41).size(), line.size() - line.find("f42"));
}

// ---------------------------------------------------------------------------------------------
// Numbers: the C library is the reference.

bool SameDouble(double a, double b) {
    // NaN compares unequal even to itself, so two NaNs count as the same here. The sign bit is
    // compared as well because 0.0 == -0.0 is true.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

std::size_t LeadingBlanks(const std::string& text) {
    // isspace is undefined for negative values other than EOF, hence the cast to unsigned char.
    std::size_t n = 0;
    while (n < text.size() && std::isspace(static_cast<unsigned char>(text[n]))) ++n;
    return n;
}

// A text for a failure message, long ones shortened in the middle.
std::string Shown(const std::string& text) {
    if (text.size() <= 40) return "text \"" + text + "\"";
    return "text \"" + text.substr(0, 20) + "...(" + std::to_string(text.size()) + " chars)..." +
           text.substr(text.size() - 10) + "\"";
}

void ExpectScanDoubleAgreesWithScanf(const std::string& text) {
    SCOPED_TRACE(Shown(text));
    double expected = 0;
    int length = -1;
    // %n stores how many characters were read but does not add to the result of sscanf, so one
    // converted number gives 1.
    const bool scanned = std::sscanf(text.c_str(), "%lf%n", &expected, &length) == 1;

    const std::optional<ScannedDouble> got = ScanDouble(text);
    ASSERT_EQ(got.has_value(), scanned);
    if (!scanned) return;
    EXPECT_TRUE(SameDouble(got->value, expected)) << got->value << " vs " << expected;
    // The number's own text, which the milliseconds of a time are worked out from.
    const std::size_t blanks = LeadingBlanks(text);
    // The literal is a view into the caller's text, not a copy, and starts after the blanks at the
    // sign or first character of the number. In "  12abc" that is offset 2.
    EXPECT_EQ(got->literal.data(), text.data() + blanks);
    // The bound is one-sided: the literal may end before the place where %lf stopped, but not
    // after it.
    EXPECT_LE(blanks + got->literal.size(), static_cast<std::size_t>(length));
}

void ExpectLeadingDoubleAgreesWithStrtod(const std::string& text) {
    SCOPED_TRACE(Shown(text));
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start of the text when it finds no number. A returned 0 alone could
    // not tell "abc" from "0".
    const bool found = end != text.c_str();

    const std::optional<double> got = LeadingDouble(text);
    ASSERT_EQ(got.has_value(), found);
    if (found) {
        EXPECT_TRUE(SameDouble(*got, expected)) << *got << " vs " << expected;
    }
}

// Number texts, whole and broken, for "%lf" and strtod.
const std::vector<std::string> kGrammarTexts = {
    "0x",   "0x1.8p1", "0x1.8p1x",    "0xg",     "0x.8",     "0x1.",
    "inf",  "INF",     "infin",       "infinit", "infinity", "nan",
    "NaN",  "nanx",    " +1.5",       "\t7",     "-.5",      ".",
    ".e1",  "0.e1",    "1e5",         "1e-5x",   "1.5e3.2",  "  12abc",
    "+",    "-",       "+-1",         "",        "  ",       "-0",
    "00x1", "0.1",     "12.34,12.49", "7,",      "1,5",      "123456789012345678901234567890"};

// Texts that are only the beginning of a longer number ("5e" of "5e3"): the C library's "%lf"
// reads the whole number within most of them.
const std::vector<std::string> kIncompleteTexts = {"5e",   "1e+",    "5e+x",    "1e",   "1E-x",
                                                   "0x1p", "0x1.8p", "0x1p-",   "0x.",  "0x.p1",
                                                   "0x,",  "nan(",   "nan(abc", "infi", "-infinit"};

TEST(ScanDouble, AgreesWithScanfOnSuccessAndValue) {
    for (const std::string& text : kGrammarTexts) ExpectScanDoubleAgreesWithScanf(text);
    for (const std::string& text : kIncompleteTexts) ExpectScanDoubleAgreesWithScanf(text);
}

TEST(ScanDouble, ReadsNanWithItsParenthesizedCharacters) {
    // sscanf is not the reference here; the test asks only that a number is found and that it is
    // NaN.
    for (const char* text : {"nan(abc)", "nan()", "NAN(0x1_z)"}) {
        SCOPED_TRACE(text);
        const auto got = ScanDouble(text);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(std::isnan(got->value));
    }
}

TEST(LeadingDouble, AgreesWithStrtod) {
    for (const std::string& text : kGrammarTexts) ExpectLeadingDoubleAgreesWithStrtod(text);
    for (const std::string& text : kIncompleteTexts) ExpectLeadingDoubleAgreesWithStrtod(text);
    for (const std::string text : {"nan(abc)", "nan()"}) ExpectLeadingDoubleAgreesWithStrtod(text);
}

TEST(Numbers, AgreeWithTheCLibraryAtTheEndsOfTheDoubleRange) {
    // Half the smallest double is about 2.47032822920623272e-324, so the text ending in 28 rounds
    // up to that double and the one ending in 27 rounds down to zero. 0x1.fffffffffffff8p1023 lies
    // exactly between the largest double and 2^1024, and the tie goes to infinity.
    std::vector<std::string> texts = {"1e400",
                                      "-1e400",
                                      "1e-400",
                                      "1.7976931348623157e308",
                                      "1.8e308",
                                      "4.9e-324",
                                      "2.5e-320",
                                      "2.4703282292062328e-324",
                                      "2.4703282292062327e-324",
                                      "0x1p1024",
                                      "0x1p-1074",
                                      "0x1p-1080",
                                      "0x1.fffffffffffff8p1023",
                                      "-0x1p-1080"};
    // Neither the count of digits nor the exponent decides alone: 1 with 400 zeros overflows, yet
    // with e-400 it is exactly 1. Likewise 400 zeros after the point underflow, but with e400 the
    // value is 0.1.
    texts.push_back("1" + std::string(400, '0'));
    texts.push_back("1" + std::string(400, '0') + "e-400");
    texts.push_back("0." + std::string(400, '0') + "1");
    texts.push_back("0." + std::string(400, '0') + "1e400");
    texts.push_back("0x1" + std::string(300, '0'));           // 16^300 overflows without any exponent
    texts.push_back("0x0." + std::string(300, '0') + "1p4");  // underflows despite a positive exponent
    // 16^300 is 2^1200, so p-8 leaves 2^1192, still beyond the range of a double.
    texts.push_back("0x1" + std::string(300, '0') + "p-8");
    for (const std::string& text : texts) {
        ExpectScanDoubleAgreesWithScanf(text);
        ExpectLeadingDoubleAgreesWithStrtod(text);
    }
}

TEST(LeadingDouble, StopsAtTheEndOfTheView) {
    const std::string line = "12.9,5";
    // The view ends after "12", though ".9" follows in memory. Reading on as strtod does, up to a
    // terminator, would give 12.9.
    EXPECT_EQ(LeadingDouble(std::string_view(line).substr(0, 2)), 12.0);
}

TEST(ScanInt, AgreesWithScanfWhereTheValueFits) {
    for (const std::string text : {"15", "+15", " 15", "\t-7x", "-0", "12abc", "0x10", "1.5", "abc", "+", "-", "", " ",
                                   "+-1", "2147483647", "-2147483648", "007"}) {
        SCOPED_TRACE("text \"" + text + "\"");
        int expected = 0;
        int length = -1;
        const bool scanned = std::sscanf(text.c_str(), "%d%n", &expected, &length) == 1;

        const std::optional<ScannedInt> got = ScanInt(text);
        ASSERT_EQ(got.has_value(), scanned);
        if (scanned) {
            EXPECT_EQ(got->value, expected);
            // The count includes leading blanks and the sign: " 15" consumes 3 and "\t-7x" also 3.
            // "0x10" consumes 1, as decimal reading stops at the x with the value 0.
            EXPECT_EQ(got->consumed, static_cast<std::size_t>(length));
        }
    }
}

// sscanf cannot serve as the reference, because %d is undefined for a value that does not fit an
// int.
TEST(ScanInt, FailsWhenTheValueDoesNotFitAnInt) {
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ScanInt(text).has_value());
    }
}

// ---------------------------------------------------------------------------------------------
// Time of day

struct TimeCase {
    std::string text;
    // Each case in the table below sets this, and the check reads it with *, which is undefined on
    // an empty optional. Texts that must be refused belong in the rejecting test further down.
    std::optional<std::int32_t> milliseconds;
};

// Truncation must work on the decimal text: the double nearest 0.29 lies slightly below it, so
// cutting that off would give 289, not 290. The parts are added with their signs first and the sum
// is then cut towards zero. "1:0:-0.0005" is 3599999.5 and gives 3599999, while "-1:0:0.0005"
// gives -3599999. "596:31:23.647" is exactly the largest 32-bit value.
TEST(ReadTimeOfDay, MillisecondsAreTheExactDecimalValueTruncated) {
    const std::vector<TimeCase> cases = {
        {"10:30:05.25", 37805250},     {"0:0:5.1", 5100},
        {"0:0:5.1239", 5123},          {"1:02:03.5", 3723500},
        {"12:34:5.1", 45245100},       {"0:0:0.29", 290},
        {"23:59:59.9999", 86399999},   {"10:30:05.25,12.5,H", 37805250},
        {"10:30:05.25 UTC", 37805250}, {" 1: 2: 3", 3723000},
        {"0:0:-5.1", -5100},           {"1:0:-0.0005", 3599999},
        {"-1:0:0.0005", -3599999},     {"0:1:-0.5239", 59476},
        {"0:0:1e3", 1000000},          {"0:0:0x1.8p1", 3000},
        {"596:31:23.647", 2147483647}, {"-596:-31:-23.648", -2147483647 - 1},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        int h = 0, m = 0;
        double s = 0;
        ASSERT_EQ(std::sscanf(c.text.c_str(), "%d:%d:%lf", &h, &m, &s), 3);

        const std::optional<TimeOfDay> got = ReadTimeOfDay(c.text);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->milliseconds, *c.milliseconds);
        // The comparison is exact, and adding doubles in another order can change the last bit.
        // Hours, then seconds, then minutes is therefore part of what is checked.
        EXPECT_EQ(got->seconds, static_cast<double>(h * 3600) + s + static_cast<double>(m * 60));
    }
}

// The plain times survey exports write are read by a shortcut; thousands of them, with every count
// of digits, must read as the C library reads them, to the last bit of the seconds.
TEST(ReadTimeOfDay, PlainTimesAgreeWithTheCLibrary) {
    // The fixed seed gives the same texts on every run, so a failing one can be reproduced.
    std::mt19937_64 random(42);
    const auto digitsOf = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        // Hours go up to 999, minutes to 99 and whole seconds to 999. Values beyond 59 are carried
        // into the total, not refused.
        const std::string hour = digitsOf(1 + static_cast<int>(random() % 3));
        const std::string minute = digitsOf(1 + static_cast<int>(random() % 2));
        const std::string whole = digitsOf(1 + static_cast<int>(random() % 3));
        const bool withFraction = random() % 4 != 0;
        // The count of digits runs from 0 to 13, and 0 gives a point with nothing behind it, as in
        // "5.".
        const std::string fraction = withFraction ? digitsOf(static_cast<int>(random() % 14)) : "";
        const std::string text = hour + ":" + minute + ":" + whole + (withFraction ? "." + fraction : "") + ",12.5";
        SCOPED_TRACE(text);
        int h = 0, m = 0;
        double seconds = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%d:%d:%lf", &h, &m, &seconds), 3);
        // Padding and cutting make whole milliseconds without any rounding: "5" becomes "500",
        // "12345" becomes "123" and no fraction becomes "000".
        const std::string thousandths = (fraction + "000").substr(0, 3);
        // Worked out in long long, as 999 hours are 3,596,400,000 milliseconds, more than 32 bits
        // with a sign can hold.
        const long long milliseconds = h * 3600000LL + m * 60000LL + std::stoll(whole) * 1000 + std::stoll(thousandths);

        const std::optional<TimeOfDay> got = ReadTimeOfDay(text);
        // Roughly 597 hours and more do not fit the 32-bit result, and such a time must be refused
        // as a whole rather than wrapped.
        if (milliseconds > std::numeric_limits<std::int32_t>::max()) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->seconds, static_cast<double>(h * 3600) + seconds + static_cast<double>(m * 60));
        EXPECT_EQ(got->milliseconds, milliseconds);
    }
}

TEST(ReadTimeOfDay, RejectsIncompleteOrOutOfRangeTimes) {
    // A blank is refused before a colon, though the table above accepts one after it.
    // "596:31:23.648" is one millisecond above the 32-bit range and "-596:-31:-23.649" one below
    // it.
    for (const char* text :
         {"", "10:30", "10:30:", "10:30:x", "10-30-05", "10 :30:05", "x:1:2", "10:30 :05", "596:31:23.648",
          "-596:-31:-23.649", "1000000:0:0", "99999999999:0:0", "0:0:inf", "0:0:nan", "0:0:1e300"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadTimeOfDay(text).has_value());
    }
}

// ---------------------------------------------------------------------------------------------
// Integer settings

TEST(ReadIntegerSetting, AcceptsAnOptionalSignAndDecimalDigits) {
    const std::vector<std::pair<std::string, std::int16_t>> cases = {
        {"15", 15}, {"+15", 15}, {"-15", -15}, {"0", 0}, {"-0", 0}, {"0015", 15}, {"32767", 32767}, {"-32768", -32768}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const IntegerSetting got = ReadIntegerSetting(text);
        EXPECT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(got.value, value);
    }
}

TEST(ReadIntegerSetting, NamesTheTextThatIsNotAnInteger) {
    // The whole text has to be the number. Blanks and trailing characters, which ScanInt passes
    // over or leaves unread, make a setting invalid.
    for (const std::string text : {"1.5", " 15", "15 ", "", "+", "-", "+-1", "0x10", "1e2", "abc", "15cm"}) {
        SCOPED_TRACE(text);
        const IntegerSetting got = ReadIntegerSetting(text);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.error, "'" + text + "' is not a valid integer value");
    }
}

TEST(ReadIntegerSetting, RejectsValuesOutsideSigned16BitsInsteadOfWrapping) {
    // Cut to 16 bits, 65536 would quietly become 0 and 70000 would become 4464. The 23-digit text
    // is too long even for 64 bits and must still be reported as out of range, not as something
    // other than an integer.
    for (const std::string text : {"70000", "32768", "-32769", "65536", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        const IntegerSetting got = ReadIntegerSetting(text);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.error, "'" + text + "' is out of range (-32768 to 32767)");
    }
}

// ---------------------------------------------------------------------------------------------
// Number text

TEST(Fixed3Text, FormatsAsPrintfWithThreeDecimals) {
    // Several values sit at or near a rounding tie, where the exact binary value decides: 0.0005
    // is stored slightly above the tie and gives 0.001. -1e-10 keeps its sign as "-0.000", and
    // 1e22 has more digits than a 64-bit integer can hold.
    for (const double v : {37805.25, 0.15, 12.49 - 12.34, -2.0, 0.0, 0.0005, 2.0005, 1.0005, 123456.7895, -0.5, -1e-10,
                           1e22, 3723.5, 86399.9999, -37805.2505}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.3f", v);
        EXPECT_EQ(Fixed3Text(v).view(), expected) << "value " << v;
    }
}

TEST(DecimalText, MatchesToString) {
    // The smallest 64-bit value has no positive counterpart, so writing it by negating first would
    // overflow.
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{120}, std::int64_t{-1},
                                 std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(DecimalText(v).view(), std::to_string(v));
    }
}

}  // namespace
}  // namespace ostrel
