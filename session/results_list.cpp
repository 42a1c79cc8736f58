#include "session/results_list.h"

#include <array>

namespace ostrel::session {

namespace {

constexpr std::array<std::string_view, 7> kColumns{"Line",   "Position File", "Depth File", "Times",
                                                   "Result", "Counts",        "Warnings"};

}  // namespace

std::span<const std::string_view> ResultsList::Columns() {
    return kColumns;
}

std::string_view ResultsList::Cell(const ResultRow& row, std::size_t column) {
    const std::array<const std::string*, 7> cells{&row.name,   &row.position, &row.depth,   &row.times,
                                                  &row.result, &row.counts,   &row.warnings};
    return column < cells.size() ? std::string_view(*cells[column]) : std::string_view();
}

std::string ResultsList::DetailText(const ResultRow&) {
    return {};
}

void ResultsList::reset(std::string heading, std::vector<ResultRow> rows) {
    heading_ = std::move(heading);
    rows_ = std::move(rows);
}

std::size_t ResultsList::add(ResultRow row) {
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
}

std::vector<ResultRow> PlanRows(const DayPlan&, const std::string&) {
    return {};
}

std::string PlanHeading(const DayPlan&, const std::string&) {
    return {};
}

void RecordPairEnd(ResultRow&, const PairRecord&) {}

}  // namespace ostrel::session
