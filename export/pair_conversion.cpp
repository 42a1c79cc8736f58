#include "export/pair_conversion.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>

#include "conversion/epoch_scales.h"
#include "files/file_system.h"
#include "files/output_file.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "text/messages.h"

namespace ostrel {

namespace {

// How often a pair waiting for its position conversion looks whether the user asked to stop.
constexpr std::chrono::milliseconds kStopCheckInterval{20};

struct PairOutputs {
    OutputFile sounding;
    OutputFile raw;
};

// The progress of a position conversion that runs beside the depth conversion: it shows nothing
// while it runs (the depth conversion's records do), keeps its last status for the end of the
// pair, and stops when told.
class BesideProgress : public ConversionProgress {
public:
    void status(std::string_view text) override { last_.assign(text); }
    bool stopRequested() const override { return stop_.load(std::memory_order_relaxed); }

    void requestStop() { stop_ = true; }
    // The status the conversion set last; read once it has ended.
    const std::string& last() const { return last_; }

private:
    std::atomic<bool> stop_{false};
    std::string last_;
};

// Puts the pair's two files in place together once both conversions have run, or neither: a
// failed conversion, or a file that cannot be finished, leaves the previous pair as it was.
PairOutcome FinishPair(ExportProgress& progress, PairOutputs& outputs, const ConversionResult& position,
                       PairCounts& counts) {
    if (!outputs.sounding.close()) {
        outputs.raw.discard();
        outputs.sounding.discard();
        progress.status(message::kBinOutputDataError);
        counts = {};
        return PairOutcome::DepthFailed;
    }
    if (!position.converted()) {
        progress.status(position.message);
        return PairOutcome::PositionFailed;
    }
    if (!outputs.raw.close()) {
        progress.status(message::kRawOutputDataError);
        counts.position = 0;
        return PairOutcome::PositionFailed;
    }
    if (!outputs.sounding.commit()) {
        progress.status(message::kBinOutputDataError);
        counts = {};
        return PairOutcome::DepthFailed;
    }
    if (!outputs.raw.commit()) {
        progress.status(message::kRawOutputDataError);
        counts.position = 0;
        return PairOutcome::PositionFailed;
    }
    return PairOutcome::Converted;
}

// The outputs of a failed pair are discarded when the pair's outputs end.
PairOutcome DepthFailed(ExportProgress& progress, const ConversionResult& depth) {
    progress.status(depth.message);
    return PairOutcome::DepthFailed;
}

// The scales come from the settings: the depth conversion, then (if it converted) the position
// conversion.
PairOutcome ConvertOneAfterTheOther(const PairPaths& paths, const PairJob& job, PairCounts& counts) {
    PairOutputs outputs;
    const ConversionResult depth =
        ConvertDepthData({paths.depth, paths.sounding, job.settings}, job.files, outputs.sounding, job.progress);
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    counts.depth = depth.storedCount();
    if (!depth.converted()) return DepthFailed(job.progress, depth);
    const ConversionResult position =
        ConvertPositionData({paths.position, paths.raw}, job.files, outputs.raw, job.progress);
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    counts.position = position.storedCount();
    return FinishPair(job.progress, outputs, position, counts);
}

// The depth conversion with the position file's scales failed or was stopped.
PairOutcome EndWithoutPosition(const PairJob& job, const ConversionResult& depth) {
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    return DepthFailed(job.progress, depth);
}

// Both conversions with the position file's scales have ended.
PairOutcome EndWithPosition(const PairJob& job, PairOutputs& outputs, const ConversionResult& position,
                            const BesideProgress& positionProgress, PairCounts& counts) {
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    if (!positionProgress.last().empty()) job.progress.status(positionProgress.last());
    counts.position = position.storedCount();
    return FinishPair(job.progress, outputs, position, counts);
}

// A position file no larger than this holds no more epochs than the scales keep without waiting,
// as every epoch takes a line of a byte or more.
bool ScalesFitBeforeDepth(const std::string& positionPath) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FsPath(positionPath), error);
    return !error && size <= EpochScales::kPutWithoutWaiting;
}

// The scales come from a small position file: it is converted first, on the pair's own thread,
// and its scales wait for the depth conversion. Starting a thread would cost more than the pair.
PairOutcome ConvertPositionFirst(const PairPaths& paths, const PairJob& job, PairCounts& counts) {
    PairOutputs outputs;
    EpochScales scales(EpochScales::Taker::Afterwards);
    BesideProgress positionProgress;
    ConversionResult position =
        ConvertPositionData({paths.position, paths.raw, &scales}, job.files, outputs.raw, positionProgress);
    // The file grew while it was read, and the scales of its last epochs are lost.
    if (scales.overflowed()) position = ConversionResult::Failed(message::kRawInputDataError);
    const ConversionResult depth = ConvertDepthData({paths.depth, paths.sounding, job.settings, &scales}, job.files,
                                                    outputs.sounding, job.progress);
    if (job.progress.stopRequested() || !depth.converted()) return EndWithoutPosition(job, depth);
    counts.depth = depth.storedCount();
    return EndWithPosition(job, outputs, position, positionProgress, counts);
}

// The scales come from a position file of any size: both conversions side by side, the position
// conversion on a thread of its own handing each epoch's scale to the depth conversion.
PairOutcome ConvertSideBySide(const PairPaths& paths, const PairJob& job, PairCounts& counts) {
    PairOutputs outputs;
    EpochScales scales;
    BesideProgress positionProgress;
    std::future<ConversionResult> position = std::async(std::launch::async, [&] {
        return ConvertPositionData({paths.position, paths.raw, &scales}, job.files, outputs.raw, positionProgress);
    });
    // However this function is left, the position conversion stops waiting and ends before the
    // future's end waits for it.
    const struct Release {
        EpochScales& scales;
        BesideProgress& progress;
        ~Release() {
            scales.close();
            progress.requestStop();
        }
    } release{scales, positionProgress};
    const ConversionResult depth = ConvertDepthData({paths.depth, paths.sounding, job.settings, &scales}, job.files,
                                                    outputs.sounding, job.progress);
    scales.close();
    if (job.progress.stopRequested() || !depth.converted()) {
        positionProgress.requestStop();
        position.wait();
        return EndWithoutPosition(job, depth);
    }
    counts.depth = depth.storedCount();
    while (position.wait_for(kStopCheckInterval) != std::future_status::ready) {
        if (job.progress.stopRequested()) positionProgress.requestStop();
    }
    return EndWithPosition(job, outputs, position.get(), positionProgress, counts);
}

}  // namespace

PairPaths PairOf(std::string position, std::string depth, const std::string& base) {
    return {std::move(position), std::move(depth), base + ".raw", base + ".bin"};
}

PairOutcome ConvertPair(const PairPaths& paths, const PairJob& job, PairCounts& counts) {
    counts = {};
    if (!job.scalesFromPositionFile) return ConvertOneAfterTheOther(paths, job, counts);
    return ScalesFitBeforeDepth(paths.position) ? ConvertPositionFirst(paths, job, counts)
                                                : ConvertSideBySide(paths, job, counts);
}

}  // namespace ostrel
