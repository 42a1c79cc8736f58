#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/stop_request.h"

namespace ostrel {

// What a survey file holds, told from its first lines: a position file has one header line and
// then lines with a time of day after the fifth comma; a depth file three header lines and then
// lines of a time of day, a channel letter and 250 samples.
enum class SurveyFileKind { Position, Depth, Neither };

SurveyFileKind KindOfSurveyFile(const std::string& path);
// The same told from the first bytes of a file, or all of them (whole); nothing when they end
// before the lines that tell.
std::optional<SurveyFileKind> KindOfSurveyText(std::string_view start, bool whole);

// The times of day a file covers, in milliseconds: its first and its last epoch. A file that
// passes midnight is one span whose last time is past 86,400,000.
struct TimeSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// A file's line name: its name without folder and extension and without the words for a kind of
// file (pos, position, nav, dpt, depth, snd, sounding, any case), each taken away as a whole
// token together with one separator ('_', '-', '.' or a blank) beside it:
// "line7_pos.csv" -> "line7", "0014_nav_0312.csv" -> "0014_0312".
std::string LineNameOf(std::string_view fileName);

// One line of a day: a position file and the depth file paired with it. Its outputs are
// <line>.raw and <line>.bin in the subfolder (relative to the survey folder, "" for the folder
// itself) that holds the position file.
struct PlannedLine {
    std::string line;
    std::string subfolder;
    std::string position;  // the survey folder's path joined with the file's path below it
    std::string depth;
    TimeSpan positionSpan;
    TimeSpan depthSpan;
    bool pairedByNameAlone = false;  // the spans do not overlap: one depth file of the line's name
};

// A file of the folder that is converted in no line, and why ("neither a position nor a depth
// file", "no depth file overlaps its times or has its line name", "its depth file line7_dpt.csv
// is paired with line8_pos.csv"; the texts are in text/messages.h).
struct LeftOutFile {
    std::string path;
    std::string reason;
};

// A survey folder's files, paired by what they hold and when: the lines in time order (a day
// that passes midnight starts after the longest pause between two lines' starts), then the files
// left out in name order.
struct DayPlan {
    std::vector<PlannedLine> lines;
    std::vector<LeftOutFile> leftOut;
};

struct DayPlanRequest {
    std::string folder;
    bool recursive = false;  // the .csv files of subfolders too
};

// Plans the day from the start and the end of each .csv file (any case), never reading a whole
// file. Returns an empty plan with stopped set when stop asks for it while planning.
//
// A position file's candidates are the depth files whose spans overlap its own (across midnight
// too). It claims them strongest first: the same line name, then the same subfolder, then the
// longer overlap. A depth file claimed twice goes to the stronger claim (the earlier position
// file in name order on a tie); the other claims its next candidate. A position file that
// overlaps no depth file takes the one depth file of its line name, when there is exactly one
// and it is free.
struct DayPlanning {
    DayPlan plan;
    bool stopped = false;
    std::string failure;  // the folder cannot be read: where and why; empty otherwise
};

DayPlanning PlanSurveyDay(const DayPlanRequest& request, const StopRequest& stop);

// Files given one by one (opened or dropped together), named below folder (empty: as they are),
// planned as the files of a folder are. A file that is neither kind is left out as in a folder.
DayPlanning PlanSurveyFiles(const std::string& folder, std::vector<std::string> files, const StopRequest& stop);

}  // namespace ostrel
