#pragma once

#include <string>
#include <vector>

#include "conversion/epoch_times.h"
#include "export/export_command.h"
#include "files/run_files.h"
#include "sounding/sounding_record.h"

namespace ostrel {

// The files of one pair: its two inputs and its two outputs.
struct PairPaths {
    std::string position;
    std::string depth;
    std::string raw;
    std::string sounding;
};

// The inputs of a pair and the outputs base.raw and base.bin.
PairPaths PairOf(std::string position, std::string depth, const std::string& base);

// What converting a pair needs beside its paths.
struct PairJob {
    sounding::RecordSettings settings;
    bool scalesFromPositionFile = true;
    const RunFiles& files;
    ExportProgress& progress;
};

enum class PairOutcome { Converted, DepthFailed, PositionFailed, Stopped };

// What converting a pair found beside its outcome.
struct PairResult {
    PairCounts counts;
    // Where and why the pair failed: the file, the line and the reason.
    std::string detail;
    // The times of the epochs of the depth file against those of the position file, by index.
    EpochTimeComparison epochTimes;
    // The outputs put in place, in order.
    std::vector<std::string> placed;
};

// Converts one pair as the depth conversion followed, when it converted, by the position
// conversion would: the same files with the same bytes, the same counts, the same final status.
// Its two outputs are put in place when the pair is finished, also when one of its conversions
// failed (they hold what was written before the failure); a stopped pair puts neither in place.
//
// Both conversions run side by side (a small position file is converted first), the position
// conversion handing each epoch's time, and its scale when the scales come from the position file,
// to the depth conversion; so each sounding record is written once with its final scales, and the
// epoch times of the two files are compared without storing them. Should the depth conversion
// fail, the records it wrote get the settings' scales back, as no position conversion would have
// run.
PairOutcome ConvertPair(const PairPaths& paths, const PairJob& job, PairResult& result);

}  // namespace ostrel
