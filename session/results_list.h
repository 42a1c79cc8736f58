#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_command.h"
#include "pairing/day_plan.h"

// The results list of the dialogs: one row per line of a day's plan or run, per pair of a catalog
// run, and per file a day left out. Rows keep only the texts they show, so a day of thousands of
// lines stays small. Toolkit-free: the window shows rows() in a table with Columns(), and reads
// the list through ExportSession::results() after resultsReset() / resultRowChanged().
//
// For the dialogs, beside the shared design: the list's filling (reset, add, row) is the
// session's; the heading of a plan is "3 lines planned; 1 file left out; outputs go into FOLDER",
// after a folder run the run's summary before "; outputs go into FOLDER", and when a day's folder
// cannot be read its reason, with no rows. Lines that a stopped or failed folder run did not reach
// say "Not converted".
namespace ostrel::session {

struct ResultRow {
    enum class Kind { Line, Pair, LeftOut };
    enum class State { Planned, Converting, Done, Failed, Stopped, NotConverted, LeftOut };

    Kind kind = Kind::Line;
    State state = State::Planned;
    std::string name;      // "line7" (folder), "pair 2" (catalog), for a file left out its path below
                           // the survey folder
    std::string position;  // the input as shown: its path below the survey folder, or as listed
    std::string depth;
    std::string times;     // the position file's span in the plan, "10:02:03 – 10:45:10"; else empty
    std::string result;    // "Planned", the status text while converting, then the pair's own status
                           // ("Done", "Bin Read Error", ...), or why a file was left out
    std::string counts;    // "pos_cnt=120 snd_cnt=118" once converted
    std::string warnings;  // the pair's warnings, "Record Count Missmatch" included, joined by "; "
    std::string detail;    // where and why it failed (file, line, reason); what a box said of the pair

    bool operator==(const ResultRow&) const = default;
};

class ResultsList {
public:
    // "Line", "Position File", "Depth File", "Times", "Result", "Counts", "Warnings".
    static std::span<const std::string_view> Columns();
    // The text of a row in one of Columns(); empty past the last.
    static std::string_view Cell(const ResultRow& row, std::size_t column);
    // Everything a row knows, one item per line ("Result: Done"), for Copy and the detail box.
    static std::string DetailText(const ResultRow& row);

    const std::vector<ResultRow>& rows() const { return rows_; }
    // What the list holds, e.g. "3 lines planned; outputs go into /data/day1".
    const std::string& heading() const { return heading_; }
    bool empty() const { return rows_.empty(); }

    // Filled by the export session, on the window's thread.
    void reset(std::string heading, std::vector<ResultRow> rows);
    void setHeading(std::string heading) { heading_ = std::move(heading); }
    // The index of the row added.
    std::size_t add(ResultRow row);
    ResultRow& row(std::size_t index) { return rows_[index]; }

private:
    std::string heading_;
    std::vector<ResultRow> rows_;
};

// The rows of a day's plan: its lines (Planned, files below surveyFolder, the position file's
// span as times of day), then the files it left out.
std::vector<ResultRow> PlanRows(const DayPlan& plan, const std::string& surveyFolder);

// The heading of a day: "3 lines planned; 1 file left out; outputs go into /data/day1".
std::string PlanHeading(const DayPlan& plan, const std::string& outputFolder);

// A row that has ended as pair says: result, state, counts, warnings (with the count mismatch's
// caption when the counts disagree) and detail.
void RecordPairEnd(ResultRow& row, const PairRecord& pair);

}  // namespace ostrel::session
