/*
 * Covers an inspection from choosing files to printing results: how InspectFiles pairs files into
 * exports, what WriteReportText prints, and how JsonWriter escapes strings and places commas. The
 * pairing tests work on real files that a fixture writes to a temporary folder. The text tests
 * fill an InspectionReport by hand, so a wording failure there cannot come from reading or
 * pairing. The JSON tests drive the writer directly, without a report. Apart from the shortened
 * lists, output is compared whole, so a changed space or line break fails too.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "text/json_writer.h"
#include "inspect/report.h"
#include "inspect/report_text.h"
#include "support/temp_folder.h"
#include "synthetic_files.h"

namespace ostrel::inspect {
namespace {

using ostrel::testing::RawSurveyFile;
using ostrel::testing::Silence;
using ostrel::testing::SoundingFile;
using ostrel::testing::TempFolderTest;

// 36,000,000, which fits in 32 bits. The raw file built below starts at 36000.0, the same time in
// seconds, so the two files of an export overlap.
constexpr std::int32_t kTen = 10 * 3600 * 1000;  // 10:00:00.000

// ---------------------------------------------------------------------------------------------
// Which files make up one export

class InspectedFiles : public TempFolderTest {
protected:
    // A readable file of the kind its extension names; a name starting "missing" stays absent.
    FileToInspect file(const std::string& name) const {
        // The result is dereferenced unchecked, so each name in the table needs an extension that
        // KindOf knows.
        const ExportedFileKind kind = *KindOf(name);
        if (name.starts_with("missing")) return {folder.path(name), kind};
        const std::string bytes = kind == ExportedFileKind::Sounding
                                      ? SoundingFile(3, kTen, Silence, Silence)
                                      : RawSurveyFile({36000.0, 36000.5, 36001.0, 36001.5});
        return {folder.write(name, bytes), kind};
    }
};

// Pairing by name works for several exports at once, while the only-one rule needs exactly one
// file of each kind. With a.bin, b.bin and c.raw neither applies, so nothing is paired. A.BIN with
// A.RAW and B.raw must match by name, since there are two raw files. A missing raw file gives no
// export even as the only one of its kind.
TEST_F(InspectedFiles, AnExportIsASoundingAndARawSurveyFileOfOneNameOrTheOnlyOneOfEach) {
    struct Case {
        const char* label;
        std::vector<std::string> names;
        std::vector<std::string> exports;
    };
    const Case cases[] = {
        {"the only one of each, whatever the names", {"a.bin", "b.raw"}, {"a.bin + b.raw"}},
        {"the same name", {"a.bin", "b.bin", "a.raw"}, {"a.bin + a.raw"}},
        {"each by its name", {"b.raw", "a.bin", "b.bin", "a.raw"}, {"a.bin + a.raw", "b.bin + b.raw"}},
        {"extensions in upper case", {"A.BIN", "A.RAW", "B.raw"}, {"A.BIN + A.RAW"}},
        {"no name in common", {"a.bin", "b.bin", "c.raw"}, {}},
        {"sounding files only", {"a.bin", "b.bin"}, {}},
        {"a file that cannot be read", {"a.bin", "missing.raw"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<FileToInspect> files;
        for (const std::string& name : c.names) files.push_back(file(name));
        std::vector<std::string> exports;
        // NamePart drops the temporary folder, leaving names that can be compared with the table.
        // The vectors are compared in order: a.bin comes before b.bin although b.raw heads the
        // input.
        for (const PairComparison& exported : InspectFiles(files).exports)
            exports.push_back(NamePart(exported.soundingPath) + " + " + NamePart(exported.rawPath));
        EXPECT_EQ(exports, c.exports);
    }
}

// ---------------------------------------------------------------------------------------------
// The text for people

std::string Text(const InspectionReport& report) {
    std::ostringstream out;
    WriteReportText(out, report);
    return out.str();
}

// The report holds no files or exports, so the verdict line is the entire text. The warning count
// takes a plural from 2, is left out at 0, and is not shown when files could not be read.
TEST(ReportText, VerdictIsTheLastLine) {
    struct Case {
        Verdict verdict;
        std::int64_t warnings;
        const char* text;
    };
    const Case cases[] = {
        {Verdict::Passed, 0, "all checks passed\n"},
        {Verdict::Passed, 1, "all checks passed, 1 warning\n"},
        {Verdict::Passed, 2, "all checks passed, 2 warnings\n"},
        {Verdict::CheckFailed, 0, "some checks FAILED\n"},
        {Verdict::CheckFailed, 1, "some checks FAILED, 1 warning\n"},
        {Verdict::CannotRead, 0, "some files could not be read\n"},
        {Verdict::CannotRead, 1, "some files could not be read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InspectionReport report;
        report.verdict = c.verdict;
        report.warnings = c.warnings;
        EXPECT_EQ(Text(report), c.text);
    }
}

// Both results pair an empty first member with an error text, and only the error is printed under
// the heading. A blank line closes each section before the verdict.
TEST(ReportText, WhatCouldNotBeReadShowsOnlyWhy) {
    InspectionReport report;
    FileReport raw;
    raw.path = "line7.raw";
    raw.kind = ExportedFileKind::Raw;
    raw.raw = RawInspectionResult{{}, "read error after 20 lines"};
    report.files.push_back(raw);
    report.exports.push_back({"line7.bin", "line7.raw", {{}, "raw survey file: cannot be opened"}, {}});
    report.verdict = Verdict::CannotRead;
    EXPECT_EQ(Text(report),
              "line7.raw  (raw survey file)\n"
              "  ERROR   read error after 20 lines\n"
              "\n"
              "line7.bin + line7.raw  (one export)\n"
              "  ERROR   raw survey file: cannot be opened\n"
              "\n"
              "some files could not be read\n");
}

// Eight values are listed with their record counts, the rest only counted.
TEST(ReportText, LongListsOfValuesAreCutShort) {
    struct Case {
        int values;
        const char* draftLineEnd;
    };
    // Drafts run from 0, so 7 cm is the eighth and last value listed. Eight values need no tail, 9
    // leave one over and test the singular, and 12 leave 12 - 8 = 4.
    const Case cases[] = {
        {1, "  0 cm (1 record)\n"},
        {8, ", 7 cm (1 record)\n"},
        {9, ", 7 cm (1 record), and 1 other value\n"},
        {12, ", 7 cm (1 record), and 4 other values\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        FileReport sounding;
        sounding.path = "line7.bin";
        // The sounding part must exist before the loop reaches through it to add drafts.
        sounding.sounding.emplace();
        for (int draft = 0; draft < c.values; ++draft)
            sounding.sounding->inspection.drafts[static_cast<std::int16_t>(draft)] = 1;
        InspectionReport report;
        report.files.push_back(sounding);
        const std::string text = Text(report);
        const std::size_t draftLine = text.find("\n          draft ");
        // Stops the test here, because npos + 1 wraps to 0 and the code below would then examine
        // the first line of the text.
        ASSERT_NE(draftLine, std::string::npos) << text;
        // The match begins at the newline before the draft line, so the line starts one further
        // on. The length keeps the closing newline: with newlines at 10 and 40, substr(11, 30)
        // takes 11 to 40, and the expected endings include it.
        const std::string line = text.substr(draftLine + 1, text.find('\n', draftLine + 1) - draftLine);
        EXPECT_TRUE(line.ends_with(c.draftLineEnd)) << line;
    }
}

// ---------------------------------------------------------------------------------------------
// The JSON for scripts

TEST(JsonWriter, StringsHoldOnlyUnicodeWhateverTheBytes) {
    struct Case {
        const char* label;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "line7.bin", R"("line7.bin")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"control characters", std::string("\0\t\n\x1f", 4), R"("\u0000\u0009\u000a\u001f")"},
        {"DEL is no control character in JSON", "\x7f", "\"\x7f\""},
        {"letters beyond ASCII stay as they are", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e",
         "\"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\""},
        {"a byte that is no UTF-8", "a\xff", R"("a\\xFF")"},
        {"a letter cut short at the end", "a\xc3", R"("a\\xC3")"},
        {"an overlong letter, byte by byte", "\xc0\xaf", R"("\\xC0\\xAF")"},
        {"a surrogate, byte by byte", "\xed\xa0\x80", R"("\\xED\\xA0\\x80")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ostringstream out;
        JsonWriter json(out);
        json.string(c.text);
        EXPECT_EQ(out.str(), c.json);
    }
}

// The need for a comma has to be tracked per nesting level: "none" opens its object without one,
// though that object itself follows a comma, and "inner" needs one after the array closes. A value
// after its key gets none. The key a" shows that keys are escaped like strings.
TEST(JsonWriter, CommasOnlyBetweenMembersAndElements) {
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("empty").beginArray();
    json.endArray();
    json.key("objects").beginArray();
    json.beginObject();
    json.key("n").number(-1);
    json.endObject();
    json.beginObject();
    json.key("none").null();
    json.key("yes").boolean(true);
    json.endObject();
    json.endArray();
    json.key("inner").beginObject();
    json.key("a\"").string("b");
    json.endObject();
    json.endObject();
    EXPECT_EQ(out.str(), R"({"empty":[],"objects":[{"n":-1},{"none":null,"yes":true}],"inner":{"a\"":"b"}})");
}

}  // namespace
}  // namespace ostrel::inspect
