#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspect/check.h"

namespace ostrel::inspect {

// The first header line that is not the fixed text.
struct HeaderMismatch {
    int line = 0;  // 1 to 13
    std::string expected;
    std::string found;     // shortened when long
    bool missing = false;  // the file ended before this line
};

struct FixMark {
    int code = 0;
    std::int64_t milliseconds = 0;
    std::int64_t line = 0;  // 1-based
};

// What a raw survey file holds, gathered in one pass over its lines.
struct RawInspection {
    std::int64_t lines = 0;
    std::optional<HeaderMismatch> headerMismatch;
    std::int64_t epochs = 0;                // POS lines
    std::optional<std::int64_t> firstTime;  // milliseconds, of the first and the last epoch
    std::optional<std::int64_t> lastTime;
    TimeSteps timeSteps;                    // between neighbouring epochs, by epoch index
    TimesOutsideTheDay timesOutsideTheDay;  // by epoch index
    Occurrences unreadableLines;            // by line number
    // A line longer than a line may be, where reading stopped.
    std::optional<std::int64_t> overlongLine;
    // POS, EC2 and DFT of one epoch that are not in that order or not at the same time, and an
    // epoch cut short: by line number.
    Occurrences outOfSequence;

    std::int64_t fixMarks = 0;
    std::vector<FixMark> firstFixMarks;  // the first kListedFixMarks of them
    std::int64_t openingMarks = 0;       // code 0
    std::int64_t closingMarks = 0;       // code 1
    // A code 0 mark right before the POS line of the second epoch, at that epoch's time.
    bool openingMarkBeforeSecondEpoch = false;
    // The last line is a code 1 mark at the time of the last epoch.
    bool endsWithClosingMark = false;

    static constexpr std::size_t kListedFixMarks = 8;
};

struct RawInspectionResult {
    RawInspection inspection;
    std::string error;  // the file could not be read; the inspection holds what came before

    bool ok() const { return error.empty(); }
};

RawInspectionResult InspectRawSurveyFile(const std::string& path);

// Header block, epochs present, readable lines, epoch sequence, FIX marks, times of day, time order.
std::vector<Check> RawChecks(const RawInspection& inspection);

}  // namespace ostrel::inspect
