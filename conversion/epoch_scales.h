#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace ostrel {

// The scale of every epoch, handed from the position conversion to the depth conversion while
// both run side by side, so that each sounding record is written once, with its final scales.
//
// The position conversion puts the scale of each epoch it has converted, in order, and finishes
// when it ends for any reason; the depth conversion takes them in order and learns when no more
// will come. Scales travel in blocks and only a few blocks wait at any time, so memory stays small
// for a survey of any size. Made for one thread that puts and one that takes, or for one thread
// that takes once it has put them all.
class EpochScales {
public:
    // Whether the taker takes the scales while they are put, or only once the putter has finished.
    enum class Taker { Alongside, Afterwards };
    // How many scales may be put before the putter waits for the taker.
    static constexpr std::size_t kPutWithoutWaiting = 8 * 4096;

    explicit EpochScales(Taker taker = Taker::Alongside) : taker_(taker) {}

    // The scale of the next epoch. Waits while the taker is far behind, unless it has closed.
    void put(std::int16_t scale);
    // No more scales will be put.
    void finish();

    // The scale of the next epoch, or nothing when the position conversion finished before it.
    std::optional<std::int16_t> take() {
        if (taken_ < taking_.size()) return taking_[taken_++];
        return takeNextBlock();
    }
    // The taker wants no more scales: the putter never waits from now on.
    void close();

    // Taken afterwards: more than kPutWithoutWaiting scales were put, where the putter would have
    // waited for ever, and those past them were dropped.
    bool overflowed() const { return overflowed_; }

private:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kBlocksWaiting = kPutWithoutWaiting / kBlockSize;

    void hand(std::vector<std::int16_t> block);
    std::optional<std::int16_t> takeNextBlock();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::int16_t>> waiting_;
    bool finished_ = false;
    bool closed_ = false;
    const Taker taker_;
    bool overflowed_ = false;

    // Each thread's own, on cache lines of their own, so that neither slows the other down.
    alignas(64) std::vector<std::int16_t> putting_;
    alignas(64) std::vector<std::int16_t> taking_;
    std::size_t taken_ = 0;
};

}  // namespace ostrel
