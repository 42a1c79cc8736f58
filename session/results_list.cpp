/*
 * Makes the rows of the results list, updates them and turns them into text. PlanRows gives a
 * day's rows their first texts; RecordPairEnd later overwrites the outcome of a row from the
 * pair's record and leaves its name, inputs and times alone. Cell ties the columns to the row's
 * fields, and DetailText reads through Cell, so both keep the same order.
 */
#include "session/results_list.h"

#include <array>

#include "conversion/failure_detail.h"
#include "files/paths.h"
#include "text/messages.h"
#include "text/time_text.h"

namespace ostrel::session {

namespace {

// The path of a file of the day as the list shows it: below the survey folder, where the plan
// joined it to the folder's path.
std::string BelowFolder(const std::string& path, const std::string& surveyFolder) {
    // A path that does not start with the prefix is shown whole.
    const std::string prefix = JoinPath(surveyFolder, "");
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

std::string TimesOf(const TimeSpan& span) {
    return TimeOfDayText(span.first, false) + std::string(message::kTimesBetween) + TimeOfDayText(span.last, false);
}

ResultRow::State EndStateOf(const PairRecord& pair) {
    // A placed pair is Done whatever its status says. Stopped is recognised by the status text
    // alone, so a record of a stopped pair must carry exactly this message, or the row shows
    // Failed.
    if (pair.placed) return ResultRow::State::Done;
    return pair.status == message::kExportStopped ? ResultRow::State::Stopped : ResultRow::State::Failed;
}

}  // namespace

std::span<const std::string_view> ResultsList::Columns() {
    return message::kResultColumns;
}

std::string_view ResultsList::Cell(const ResultRow& row, std::size_t column) {
    // The order must match kResultColumns, which also sets the array's size: a column added there
    // without a field here would leave a null pointer for Cell to follow.
    const std::array<const std::string*, message::kResultColumns.size()> cells{
        &row.name, &row.position, &row.depth, &row.times, &row.result, &row.counts, &row.warnings};
    // The view points into the row, so it holds only while that row lives and its text is
    // unchanged.
    return column < cells.size() ? std::string_view(*cells[column]) : std::string_view();
}

std::string ResultsList::DetailText(const ResultRow& row) {
    std::string text;
    const auto item = [&](std::string_view label, const std::string& value) {
        if (value.empty()) return;
        text.append(text.empty() ? "" : "\n").append(label).append(": ").append(value);
    };
    for (std::size_t column = 0; column < message::kResultColumns.size(); ++column) {
        item(message::kResultColumns[column], std::string(Cell(row, column)));
    }
    item(message::kDetailLabel, row.detail);
    return text;
}

void ResultsList::reset(std::string heading, std::vector<ResultRow> rows) {
    heading_ = std::move(heading);
    rows_ = std::move(rows);
}

std::size_t ResultsList::add(ResultRow row) {
    rows_.push_back(std::move(row));
    // The index stays good until the next reset, since rows are only appended. A reference from
    // row() may not outlive the next add, which can move the rows.
    return rows_.size() - 1;
}

std::vector<ResultRow> PlanRows(const DayPlan& plan, const std::string& surveyFolder) {
    std::vector<ResultRow> rows;
    rows.reserve(plan.lines.size() + plan.leftOut.size());
    for (const PlannedLine& line : plan.lines) {
        ResultRow& row = rows.emplace_back();
        row.name = line.line;
        row.position = BelowFolder(line.position, surveyFolder);
        row.depth = BelowFolder(line.depth, surveyFolder);
        row.times = TimesOf(line.positionSpan);
        row.result = message::kPlannedResult;
    }
    for (const LeftOutFile& file : plan.leftOut) {
        ResultRow& row = rows.emplace_back();
        row.kind = ResultRow::Kind::LeftOut;
        row.state = ResultRow::State::LeftOut;
        // Neither input column: a file left out may be of either kind, or of none.
        row.name = BelowFolder(file.path, surveyFolder);
        row.result = file.reason;
    }
    return rows;
}

std::string PlanHeading(const DayPlan& plan, const std::string& outputFolder) {
    // Only 1 goes without the s, so a plan with no lines uses the plural too.
    const auto plural = [](std::size_t n) { return n == 1 ? "" : "s"; };
    std::string heading =
        Formatted(message::kLineCount, static_cast<long long>(plan.lines.size()), plural(plan.lines.size()));
    heading += message::kPlanned;
    if (!plan.leftOut.empty()) {
        heading +=
            Formatted(message::kLeftOutCount, static_cast<long long>(plan.leftOut.size()), plural(plan.leftOut.size()));
    }
    return heading + std::string(message::kOutputsGoInto) + outputFolder;
}

void RecordPairEnd(ResultRow& row, const PairRecord& pair) {
    // The state has to be set before the counts are looked at, because the test below reads it
    // from the row.
    row.state = EndStateOf(pair);
    row.result = pair.status;
    // A stopped pair counted only part of its files, and one that failed before either conversion
    // counted anything has no counts to show.
    const bool counted = row.state != ResultRow::State::Stopped && (pair.placed || pair.counts != PairCounts{});
    // A placed pair shows its counts even when they are all zero; a failed one needs at least one
    // that differs from the default.
    row.counts = counted ? CountMismatchText(pair.counts) : std::string();
    // This assignment also clears warnings the row had before, so the loop starts either from the
    // caption or from nothing. With the caption and one warning the cell holds both, parted by a
    // semicolon; without the caption the warning stands alone.
    row.warnings = counted && pair.counts.disagree() ? message::kCountMismatchCaption : std::string_view();
    for (const std::string& warning : pair.warnings)
        row.warnings.append(row.warnings.empty() ? "" : "; ").append(warning);
    row.detail = pair.detail;
}

}  // namespace ostrel::session
