/*
 * Lays out a finished inspection report as text for a terminal. Files and exports alike are turned
 * into a title, an error, rows of facts and a list of checks, and WriteSection prints them all in
 * the same form. Text taken from paths and files passes through TerminalText there, so the
 * functions that build titles and rows leave it unescaped. The verdict comes last, after all
 * sections.
 */
#include "inspect/report_text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/time_text.h"
#include "text/utf8.h"

namespace ostrel::inspect {

namespace {

// Limits how many different values one row lists, so that a file with widely varying values does
// not produce an endless line.
constexpr std::size_t kListedValues = 8;

std::string TimeOrNone(const std::optional<std::int64_t>& milliseconds) {
    return milliseconds ? TimeOfDayText(*milliseconds) : "-";
}

// "15 cm (240 records), 20 cm (2 records)"
std::string ValuesText(const std::map<std::int16_t, std::int64_t>& values, std::string_view unit) {
    std::string text;
    std::size_t listed = 0;
    for (const auto& [value, records] : values) {
        // The count is compared before it is raised, so this is first true at the ninth value.
        // With 11 values, 8 are listed and ", and 3 other values" follows; with exactly 8 the loop
        // ends before it gets here.
        if (listed++ == kListedValues) {
            const auto unlisted = static_cast<std::int64_t>(values.size() - kListedValues);
            text += ", and " + CountText(unlisted, "other value", "other values");
            break;
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(value) + " " + std::string(unit) + " (" + CountText(records, "record", "records") + ")";
    }
    return text.empty() ? "-" : text;
}

// Gives the count and then the listed marks. The separator starts as a colon and becomes a comma
// after the first mark, so a file without marks shows a plain "0".
std::string FixMarksText(const RawInspection& raw) {
    std::string text = std::to_string(raw.fixMarks);
    std::string separator = ": ";
    for (const FixMark& mark : raw.firstFixMarks) {
        text += separator + "code " + std::to_string(mark.code) + " at " + TimeOfDayText(mark.milliseconds) +
                " (line " + std::to_string(mark.line) + ")";
        separator = ", ";
    }
    // The list holds only the first marks; the dots show that the count includes more than are
    // listed.
    if (raw.fixMarks > static_cast<std::int64_t>(raw.firstFixMarks.size())) text += ", ...";
    return text;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows SoundingRows(const SoundingInspection& s) {
    return {
        {"size", CountText(s.bytes(), "byte", "bytes")},
        {"records", std::to_string(s.records)},
        {"epochs", std::to_string(s.epochs())},
        {"channel \"H\"", CountText(s.channelH, "record", "records")},
        {"other channel", CountText(s.otherChannel, "record", "records")},
        {"first time", TimeOrNone(s.firstTime)},
        {"last time", TimeOrNone(s.lastTime)},
        {"draft", ValuesText(s.drafts, "cm")},
        {"scale width", ValuesText(s.scaleWidths, "m")},
        {"end of scale", ValuesText(s.endsOfScale, "m")},
    };
}

Rows RawRows(const RawInspection& r) {
    return {
        {"lines", std::to_string(r.lines)},      {"epochs", std::to_string(r.epochs)},
        {"first time", TimeOrNone(r.firstTime)}, {"last time", TimeOrNone(r.lastTime)},
        {"FIX marks", FixMarksText(r)},
    };
}

Rows AlignmentRows(const EpochAlignment& a) {
    return {
        {"sounding epochs", std::to_string(a.soundingEpochs)},
        {"raw epochs", std::to_string(a.rawEpochs)},
        {"compared", CountText(a.times.compared(), "epoch", "epochs")},
    };
}

// Fact labels and check names share one column, so both are measured. The width is found afresh
// for each section.
std::size_t WidestLabel(const Rows& rows, const std::vector<Check>& checks) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const Check& check : checks) width = std::max(width, check.name.size());
    return width;
}

// The width must be no less than the size of the text, since the unsigned subtraction would
// otherwise wrap to a huge number of spaces; WidestLabel over the same rows and checks ensures
// this. Two spaces are added as a gap: "epochs" in a column of 15 is followed by 11.
void WritePadded(std::ostream& out, std::string_view text, std::size_t width) {
    out << text << std::string(width - text.size() + 2, ' ');
}

// Facts first, then one line per check, labels and verdicts in aligned columns.
void WriteSection(std::ostream& out, const std::string& title, const std::string& error, const Rows& rows,
                  const std::vector<Check>& checks) {
    // Titles and details carry file names and text read from the files, shown escaped.
    out << TerminalText(title) << '\n';
    // An error takes the place of the whole section body, so rows and checks passed along with it
    // are not printed.
    if (!error.empty()) {
        out << "  ERROR   " << TerminalText(error) << '\n';
        return;
    }
    const std::size_t width = WidestLabel(rows, checks);
    for (const auto& [label, value] : rows) {
        // Ten spaces, as wide as the verdict marks before the checks, so that facts and checks
        // line up.
        out << "          ";
        WritePadded(out, label, width);
        out << TerminalText(value) << '\n';
    }
    for (const Check& check : checks) {
        // Failure is tested first, so a check that failed is shown as FAILED even if it also
        // carries a warning.
        out << (!check.passed ? "  FAILED  " : check.warned ? "  WARN    " : "  ok      ");
        WritePadded(out, check.name, width);
        out << TerminalText(check.detail) << '\n';
    }
}

// Rows are built only for a readable file; the partial counts gathered before a read error are not
// shown.
void WriteFile(std::ostream& out, const FileReport& file) {
    if (file.kind == ExportedFileKind::Sounding) {
        WriteSection(out, file.path + "  (sounding file)", file.error(),
                     file.readable() ? SoundingRows(file.sounding->inspection) : Rows{}, file.checks);
    } else {
        WriteSection(out, file.path + "  (raw survey file)", file.error(),
                     file.readable() ? RawRows(file.raw->inspection) : Rows{}, file.checks);
    }
}

void WriteExport(std::ostream& out, const PairComparison& report) {
    const Rows rows = report.result.ok() ? AlignmentRows(report.result.alignment) : Rows{};
    WriteSection(out, report.soundingPath + " + " + report.rawPath + "  (one export)", report.result.error, rows,
                 report.checks);
}

std::string_view VerdictText(Verdict verdict) {
    return verdict == Verdict::Passed        ? "all checks passed"
           : verdict == Verdict::CheckFailed ? "some checks FAILED"
                                             : "some files could not be read";
}

}  // namespace

void WriteReportText(std::ostream& out, const InspectionReport& report) {
    for (const FileReport& file : report.files) {
        WriteFile(out, file);
        out << '\n';
    }
    for (const PairComparison& exported : report.exports) {
        WriteExport(out, exported);
        out << '\n';
    }
    out << VerdictText(report.verdict);
    // Warnings are mentioned after a failed verdict too, as in "some checks FAILED, 2 warnings",
    // but not when something could not be read.
    if (report.verdict != Verdict::CannotRead && report.warnings > 0) {
        out << ", " << CountText(report.warnings, "warning", "warnings");
    }
    out << '\n';
}

}  // namespace ostrel::inspect
