/*
 * Compares one pair of times per call and keeps running totals, without storing the epochs.
 */
#include "conversion/epoch_times.h"

namespace ostrel {

void EpochTimeComparison::compare(std::int64_t soundingMilliseconds, std::int64_t rawMilliseconds) {
    const std::int64_t epoch = compared_++;
    if (epoch == 0) firstRawTime_ = rawMilliseconds;
    lastRawTime_ = rawMilliseconds;
    const std::int64_t difference = soundingMilliseconds > rawMilliseconds ? soundingMilliseconds - rawMilliseconds
                                                                           : rawMilliseconds - soundingMilliseconds;
    // Times of 1000 and 1001 agree; 1000 and 1002 differ by 2 and are counted.
    if (difference <= kToleranceMilliseconds) return;
    if (differing_++ == 0) {
        firstEpoch_ = epoch;
        firstSounding_ = soundingMilliseconds;
        firstRaw_ = rawMilliseconds;
    }
    // Strictly greater, so that of equal differences the earliest epoch is kept.
    if (difference > largestDifference_) {
        largestDifference_ = difference;
        largestEpoch_ = epoch;
    }
}

}  // namespace ostrel
