#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/epoch_times.h"
#include "export/export_command.h"
#include "files/output_lock.h"
#include "files/run_files.h"
#include "raw/position_conversion.h"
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
    // With the scales from the position file: its lines without a scale.
    MissingScales missingScales;
    // The outputs put in place, in order.
    std::vector<std::string> placed;
};

// Converts one pair as the depth conversion followed, when it converted, by the position
// conversion would: the same files with the same bytes, the same counts, the same final status.
// The pair is one unit: its two outputs are put in place together when both conversions ran (the
// counts may still differ). A pair that fails or is stopped puts neither in place, so the previous
// raw survey file and sounding file stay as they were, and its unfinished files are removed.
//
// Both conversions run side by side (a small position file is converted first), the position
// conversion handing each epoch's time, and its scale when the scales come from the position file,
// to the depth conversion; so each sounding record is written once with its final scales, and the
// epoch times of the two files are compared without storing them.
//
// The pair's outputs are locked while it converts (files/output_lock.h): when another export is
// writing them the pair fails at once with "Bin Output Data Error", nothing changed.
PairOutcome ConvertPair(const PairPaths& paths, const PairJob& job, PairResult& result);

// Locks a run's export list at path for the whole run, before it is created. Nothing when the run
// may go on: the lock is taken, or none can be made there, where the list cannot be created
// either and its creation says why. Else the detail of the "Output Log Error" the run ends with:
// another export is writing that list.
std::optional<std::string> LockExportList(const std::string& path, OutputLock& lock);

// `sounding file "run/line7.bin": another export is writing line7 in this folder`
std::string AnotherExportWriting(std::string_view file, const std::string& path);

}  // namespace ostrel
