#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace ostrel {

// What the position file says of every epoch, handed from the position conversion to the depth
// conversion while both run side by side: its scale, so that each sounding record is written
// once with its final scales, and its time, so that epochs of two different runs are noticed.
struct PositionEpoch {
    std::int16_t scale = 0;
    // The time of its POS line as the raw survey file holds it, in milliseconds.
    std::int64_t milliseconds = 0;
};

// The position conversion puts each epoch it has converted, in order, and finishes
// when it ends for any reason; the depth conversion takes them in order and learns when no more
// will come. Epochs travel in blocks and only a few blocks wait at any time, so memory stays small
// for a survey of any size. Made for one thread that puts and one that takes, or for one thread
// that takes once it has put them all.
class EpochScales {
public:
    // Whether the taker takes the scales while they are put, or only once the putter has finished.
    enum class Taker { Alongside, Afterwards };
    // How many epochs may be put before the putter waits for the taker.
    static constexpr std::size_t kPutWithoutWaiting = 8 * 4096;

    explicit EpochScales(Taker taker = Taker::Alongside) : taker_(taker) {}

    // The next epoch. Waits while the taker is far behind, unless it has closed.
    void put(const PositionEpoch& epoch);
    // No more epochs will be put.
    void finish();

    // The next epoch, or nothing when the position conversion finished before it.
    std::optional<PositionEpoch> take() {
        if (taken_ < taking_.size()) return taking_[taken_++];
        return takeNextBlock();
    }
    // The taker wants no more epochs: the putter never waits from now on.
    void close();

    // Taken afterwards: more than kPutWithoutWaiting epochs were put, where the putter would have
    // waited for ever, and those past them were dropped.
    bool overflowed() const { return overflowed_; }

private:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kBlocksWaiting = kPutWithoutWaiting / kBlockSize;

    void hand(std::vector<PositionEpoch> block);
    std::optional<PositionEpoch> takeNextBlock();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<PositionEpoch>> waiting_;
    bool finished_ = false;
    bool closed_ = false;
    const Taker taker_;
    bool overflowed_ = false;

    // Each thread's own, on cache lines of their own, so that neither slows the other down.
    alignas(64) std::vector<PositionEpoch> putting_;
    alignas(64) std::vector<PositionEpoch> taking_;
    std::size_t taken_ = 0;
};

}  // namespace ostrel
