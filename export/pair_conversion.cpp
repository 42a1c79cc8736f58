#include "export/pair_conversion.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>

#include "conversion/epoch_scales.h"
#include "conversion/failure_detail.h"
#include "export/mistaken_input.h"
#include "files/file_system.h"
#include "files/output_file.h"
#include "files/output_lock.h"
#include "files/paths.h"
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

PairOutcome Failed(ExportProgress& progress, PairOutcome outcome, std::string_view message, std::string detail,
                   PairResult& result) {
    progress.status(message);
    result.detail = std::move(detail);
    return outcome;
}

// An output of the pair that could not be written to its end: neither file is put in place.
PairOutcome NotWritten(const PairPaths& paths, ExportProgress& progress, PairOutputs& outputs, bool sounding,
                       PairResult& result) {
    const OutputFile& failed = sounding ? outputs.sounding : outputs.raw;
    std::string detail =
        SystemDetail(message::kCannotWrite, sounding ? message::kSoundingFileName : message::kRawSurveyFileName,
                     sounding ? paths.sounding : paths.raw, failed.error());
    outputs.sounding.discard();
    outputs.raw.discard();
    if (sounding) {
        result.counts = {};
        return Failed(progress, PairOutcome::DepthFailed, message::kBinOutputDataError, std::move(detail), result);
    }
    result.counts.position = 0;
    return Failed(progress, PairOutcome::PositionFailed, message::kRawOutputDataError, std::move(detail), result);
}

// Puts the pair's two files in place together once both conversions have run, or neither: a
// failed conversion, or a file that cannot be finished or put in place, leaves the previous pair
// as it was.
PairOutcome FinishPair(const PairPaths& paths, ExportProgress& progress, PairOutputs& outputs,
                       const ConversionResult& position, PairResult& result) {
    if (!outputs.sounding.close()) return NotWritten(paths, progress, outputs, true, result);
    if (!position.converted()) {
        return Failed(progress, PairOutcome::PositionFailed, position.message, position.detail, result);
    }
    if (!outputs.raw.close()) return NotWritten(paths, progress, outputs, false, result);
    OutputFile* const pair[] = {&outputs.sounding, &outputs.raw};
    switch (OutputFile::commitTogether(pair)) {
        case 0:
            result.counts = {};
            return Failed(progress, PairOutcome::DepthFailed, message::kBinOutputDataError,
                          SystemDetail(message::kCannotPutInPlace, message::kSoundingFileName, paths.sounding,
                                       outputs.sounding.error()),
                          result);
        case 1:
            result.counts.position = 0;
            return Failed(
                progress, PairOutcome::PositionFailed, message::kRawOutputDataError,
                SystemDetail(message::kCannotPutInPlace, message::kRawSurveyFileName, paths.raw, outputs.raw.error()),
                result);
        default: result.placed = {paths.sounding, paths.raw}; return PairOutcome::Converted;
    }
}

// The depth conversion failed or was stopped: the outputs of the pair are discarded when they end.
PairOutcome EndWithoutPosition(const PairJob& job, const ConversionResult& depth, PairResult& result) {
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    return Failed(job.progress, PairOutcome::DepthFailed, depth.message, depth.detail, result);
}

// Both conversions have ended.
PairOutcome EndWithPosition(const PairPaths& paths, const PairJob& job, PairOutputs& outputs,
                            const ConversionResult& position, const BesideProgress& positionProgress,
                            PairResult& result) {
    if (job.progress.stopRequested()) return PairOutcome::Stopped;
    if (!positionProgress.last().empty()) job.progress.status(positionProgress.last());
    result.counts.position = position.storedCount();
    return FinishPair(paths, job.progress, outputs, position, result);
}

// The position file holds no more epochs than wait without a taker (every epoch takes a line of a
// byte or more), or its conversion fails at once: there is no file, or a folder. A pipe or a
// device may hold any number.
bool FitsBeforeDepth(const std::string& positionPath) {
    const KindAndSize position = KindAndSizeOf(positionPath);
    switch (position.kind) {
        case FileKind::Missing:
        case FileKind::Folder: return true;
        case FileKind::Special: return false;
        case FileKind::Regular: break;
    }
    return position.size <= static_cast<std::int64_t>(EpochScales::kPutWithoutWaiting);
}

// The depth conversion of the pair, taking the position conversion's epochs from scales.
ConversionResult ConvertDepth(const PairPaths& paths, const PairJob& job, EpochScales& scales, OutputFile& sounding,
                              PairResult& result) {
    const DepthConversion conversion{
        paths.depth, paths.sounding, job.settings, &scales, job.scalesFromPositionFile, &result.epochTimes};
    return ConvertDepthData(conversion, job.files, sounding, job.progress);
}

ConversionResult ConvertPosition(const PairPaths& paths, const PairJob& job, EpochScales& scales, OutputFile& raw,
                                 ConversionProgress& progress, PairResult& result) {
    const PositionConversion conversion{paths.position, paths.raw, &scales, job.scalesFromPositionFile,
                                        &result.missingScales};
    return ConvertPositionData(conversion, job.files, raw, progress);
}

// A small position file: it is converted first, on the pair's own thread, and its epochs wait for
// the depth conversion. Starting a thread would cost more than the pair.
PairOutcome ConvertPositionFirst(const PairPaths& paths, const PairJob& job, PairResult& result) {
    PairOutputs outputs;
    EpochScales scales(EpochScales::Taker::Afterwards);
    BesideProgress positionProgress;
    ConversionResult position = ConvertPosition(paths, job, scales, outputs.raw, positionProgress, result);
    // The file grew while it was read, and its last epochs are lost.
    if (scales.overflowed()) {
        position =
            ConversionResult::Failed(message::kRawInputDataError,
                                     FileDetail(message::kPositionFileName, paths.position, message::kGrewWhileRead));
    }
    const ConversionResult depth = ConvertDepth(paths, job, scales, outputs.sounding, result);
    if (job.progress.stopRequested() || !depth.converted()) {
        return EndWithoutPosition(job, depth, result);
    }
    result.counts.depth = depth.storedCount();
    return EndWithPosition(paths, job, outputs, position, positionProgress, result);
}

// A position file of any size: both conversions side by side, the position conversion on a
// thread of its own handing each epoch to the depth conversion.
PairOutcome ConvertSideBySide(const PairPaths& paths, const PairJob& job, PairResult& result) {
    PairOutputs outputs;
    EpochScales scales;
    BesideProgress positionProgress;
    std::future<ConversionResult> position = std::async(
        std::launch::async, [&] { return ConvertPosition(paths, job, scales, outputs.raw, positionProgress, result); });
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
    const ConversionResult depth = ConvertDepth(paths, job, scales, outputs.sounding, result);
    scales.close();
    if (job.progress.stopRequested() || !depth.converted()) {
        positionProgress.requestStop();
        position.wait();
        return EndWithoutPosition(job, depth, result);
    }
    result.counts.depth = depth.storedCount();
    while (position.wait_for(kStopCheckInterval) != std::future_status::ready) {
        if (job.progress.stopRequested()) positionProgress.requestStop();
    }
    return EndWithPosition(paths, job, outputs, position.get(), positionProgress, result);
}

}  // namespace

PairPaths PairOf(std::string position, std::string depth, const std::string& base) {
    return {std::move(position), std::move(depth), base + ".raw", base + ".bin"};
}

std::string AnotherExportWriting(std::string_view file, const std::string& path) {
    const std::string name = NamePart(path);
    const std::string base = name.substr(0, name.size() - ExtensionOf(name).size());
    return FileDetail(file, path, Formatted(message::kAnotherExportWriting, base.c_str()));
}

std::optional<std::string> LockExportList(const std::string& path, OutputLock& lock) {
    const std::string list[] = {path};
    if (lock.take(list) != OutputLock::Result::Held) return std::nullopt;
    return AnotherExportWriting(message::kExportListName, path);
}

PairOutcome ConvertPair(const PairPaths& paths, const PairJob& job, PairResult& result) {
    result = {};
    OutputLock lock;
    const std::string outputs[] = {paths.sounding, paths.raw};
    if (lock.take(outputs) == OutputLock::Result::Held) {
        return Failed(job.progress, PairOutcome::DepthFailed, message::kBinOutputDataError,
                      AnotherExportWriting(message::kSoundingFileName, paths.sounding), result);
    }
    const PairOutcome outcome = FitsBeforeDepth(paths.position) ? ConvertPositionFirst(paths, job, result)
                                                                : ConvertSideBySide(paths, job, result);
    if (outcome == PairOutcome::DepthFailed) AddMistakenInputNote(result.detail, paths.depth, SurveyFileKind::Depth);
    if (outcome == PairOutcome::PositionFailed) {
        AddMistakenInputNote(result.detail, paths.position, SurveyFileKind::Position);
    }
    return outcome;
}

}  // namespace ostrel
