#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::inspect {

// One verdict on a file or on the two files of an export, for people and for scripts.
struct Check {
    std::string name;  // "channel pairs"
    bool passed = false;
    std::string detail;  // what was found, in a sentence
    // Passed, but with something a person should look at before the files are imported.
    bool warned = false;
};

bool AllPassed(const std::vector<Check>& checks);
std::int64_t WarningCount(const std::vector<Check>& checks);

// "1 record", "240 records"
std::string CountText(std::int64_t n, const std::string& singular, const std::string& plural);

// How often one kind of fault turned up, and where first (a record, an epoch or a line number).
struct Occurrences {
    std::int64_t count = 0;
    std::int64_t first = -1;

    void add(std::int64_t where) {
        if (count++ == 0) first = where;
    }
};

// A run passes midnight between two times of day, both within the day, when the later one lies
// more than half a day before the earlier.
bool PassesMidnight(std::int64_t from, std::int64_t to);
inline constexpr std::int64_t kDayMilliseconds = 24LL * 3600 * 1000;

// Times that are no time of day: negative, or a day or more.
struct TimesOutsideTheDay {
    Occurrences outside;
    std::int64_t first = 0;  // milliseconds, the first such time

    void add(std::int64_t where, std::int64_t milliseconds);
};

// "times of day": passed when every time lies within the day; where names what the times belong
// to ("record", "epoch").
Check TimesOfDayCheck(const TimesOutsideTheDay& times, const std::string& where);

// A step from one time of day to an earlier one. A step from the late hours back to the early
// ones, of more than half a day, is taken as the survey running past midnight, not as time going
// backwards; a step from or to a time outside the day never is.
struct TimeSteps {
    Occurrences backwards;
    std::int64_t firstBackwardsFrom = 0;  // milliseconds, the times of the first step back
    std::int64_t firstBackwardsTo = 0;
    std::int64_t midnightCrossings = 0;

    void add(std::int64_t where, std::int64_t from, std::int64_t to);
};

// "time order": passed when no step went back; where names what the steps are counted by
// ("record", "epoch").
Check TimeOrderCheck(const TimeSteps& steps, const std::string& where);

}  // namespace ostrel::inspect
