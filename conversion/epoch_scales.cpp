/*
 * Passes epochs between two threads in blocks, so that the lock is taken once per block and not
 * per epoch. One condition variable serves both sides; each change of the shared queue or flags is
 * followed by a notify.
 */
#include "conversion/epoch_scales.h"

#include <utility>

namespace ostrel {

void EpochScales::put(const PositionEpoch& epoch) {
    putting_.push_back(epoch);
    if (putting_.size() < kBlockSize) return;
    hand(std::exchange(putting_, {}));
    // A survey that filled one block most likely fills the next.
    putting_.reserve(kBlockSize);
}

void EpochScales::finish() {
    if (!putting_.empty()) hand(std::exchange(putting_, {}));
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void EpochScales::hand(std::vector<PositionEpoch> block) {
    {
        std::unique_lock lock(mutex_);
        // Nobody empties the queue yet, so waiting would never end. After 8 blocks of 4096, epoch
        // 32769 is lost with its block.
        if (taker_ == Taker::Afterwards && waiting_.size() == kBlocksWaiting) {
            overflowed_ = true;
            return;
        }
        changed_.wait(lock, [this] { return waiting_.size() < kBlocksWaiting || closed_; });
        if (closed_) return;
        waiting_.push_back(std::move(block));
    }
    changed_.notify_all();
}

std::optional<PositionEpoch> EpochScales::takeNextBlock() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || finished_; });
        // Finished counts only once the queue is empty, so blocks put before finish() are still
        // taken.
        if (waiting_.empty()) return std::nullopt;
        taking_ = std::move(waiting_.front());
        waiting_.pop_front();
    }
    changed_.notify_all();
    taken_ = 0;
    return taking_[taken_++];
}

void EpochScales::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
}

}  // namespace ostrel
