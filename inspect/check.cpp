/*
 * Gathers faults in times of day, counted in milliseconds, and turns them into verdicts with a
 * readable sentence. A caller feeds times or steps to a collector through add(), then hands it to
 * the matching check function, which only reads it. The collectors keep a count and the first
 * fault, so their size does not grow with the input.
 */
#include "inspect/check.h"

#include <algorithm>

#include "text/time_text.h"

namespace ostrel::inspect {

namespace {

// A time of day lies from midnight up to the next midnight, which it reaches when a time in the
// day's last half millisecond is rounded to 3 decimals (23:59:59.9996 is written 86400.000).
bool IsWithinTheDay(std::int64_t milliseconds) {
    return milliseconds >= 0 && milliseconds <= kDayMilliseconds;
}

}  // namespace

bool PassesMidnight(std::int64_t from, std::int64_t to) {
    // The fall must exceed 43200000 ms: from 86390000 to 5000 it is 86385000, a passed midnight;
    // from 50000000 to 10000000 it is 40000000, a step back.
    return from - to > kDayMilliseconds / 2 && IsWithinTheDay(from) && IsWithinTheDay(to);
}

void TimesOutsideTheDay::add(std::int64_t where, std::int64_t milliseconds) {
    if (IsWithinTheDay(milliseconds)) return;
    // Must come before outside.add(), which raises the count this test relies on.
    if (outside.count == 0) first = milliseconds;
    outside.add(where);
}

Check TimesOfDayCheck(const TimesOutsideTheDay& times, const std::string& where) {
    if (times.outside.count == 0) return {"times of day", true, "every time lies within the day"};
    return {"times of day", false,
            CountText(times.outside.count, where + " has a time", where + "s have times") +
                " outside the day (00:00:00 to 24:00:00); first: " + where + " " + std::to_string(times.outside.first) +
                " at " + TimeOfDayText(times.first)};
}

bool AllPassed(const std::vector<Check>& checks) {
    // An empty list passes.
    return std::all_of(checks.begin(), checks.end(), [](const Check& check) { return check.passed; });
}

std::int64_t WarningCount(const std::vector<Check>& checks) {
    return std::count_if(checks.begin(), checks.end(), [](const Check& check) { return check.warned; });
}

std::string CountText(std::int64_t n, const std::string& singular, const std::string& plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

void TimeSteps::add(std::int64_t where, std::int64_t from, std::int64_t to) {
    // Equal times are in order, so neighbours may share a time.
    if (to >= from) return;
    // Tested before the step is counted as backwards, because any backwards step fails the time
    // order check.
    if (PassesMidnight(from, to)) {
        ++midnightCrossings;
        return;
    }
    if (backwards.count == 0) {
        firstBackwardsFrom = from;
        firstBackwardsTo = to;
    }
    backwards.add(where);
}

Check TimeOrderCheck(const TimeSteps& steps, const std::string& where) {
    std::string crossings;
    if (steps.midnightCrossings > 0) {
        crossings = "; passes midnight " + CountText(steps.midnightCrossings, "time", "times");
    }
    // Crossings are mentioned in either verdict but do not decide it.
    if (steps.backwards.count == 0) return {"time order", true, "no step back in time" + crossings};
    return {"time order", false,
            CountText(steps.backwards.count, "step", "steps") + " back in time; first: " + where + " " +
                std::to_string(steps.backwards.first) + " at " + TimeOfDayText(steps.firstBackwardsTo) + " after " +
                TimeOfDayText(steps.firstBackwardsFrom) + crossings};
}

}  // namespace ostrel::inspect
