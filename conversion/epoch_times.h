#pragma once

#include <cstdint>

namespace ostrel {

// The times of one export's epochs in its two files, compared by index: epoch i of the sounding
// file (the time of its first record) against epoch i of the raw survey file (the time of its POS
// line). Two files of one run agree within a millisecond; a depth file of another run, or of
// another hour, does not. The export compares them while it converts, inspect when it reads an
// export back, by this one rule.
class EpochTimeComparison {
public:
    static constexpr std::int64_t kToleranceMilliseconds = 1;

    // The next epoch present in both files.
    void compare(std::int64_t soundingMilliseconds, std::int64_t rawMilliseconds);

    std::int64_t compared() const { return compared_; }
    // The raw survey file's times of the first and the last epoch compared (0 before any).
    std::int64_t firstRawTime() const { return firstRawTime_; }
    std::int64_t lastRawTime() const { return lastRawTime_; }
    // Epochs whose two times lie more than the tolerance apart.
    std::int64_t differing() const { return differing_; }
    // The first such epoch (counted from 0) and its two times.
    std::int64_t firstEpoch() const { return firstEpoch_; }
    std::int64_t firstSounding() const { return firstSounding_; }
    std::int64_t firstRaw() const { return firstRaw_; }
    // The largest difference of any epoch, in milliseconds, and the first epoch that has it.
    std::int64_t largestDifference() const { return largestDifference_; }
    std::int64_t largestEpoch() const { return largestEpoch_; }

private:
    std::int64_t compared_ = 0;
    std::int64_t firstRawTime_ = 0;
    std::int64_t lastRawTime_ = 0;
    std::int64_t differing_ = 0;
    std::int64_t firstEpoch_ = -1;
    std::int64_t firstSounding_ = 0;
    std::int64_t firstRaw_ = 0;
    std::int64_t largestDifference_ = 0;
    std::int64_t largestEpoch_ = -1;
};

}  // namespace ostrel
