#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/epoch_times.h"
#include "inspect/check.h"

namespace ostrel::inspect {

// Whether the sounding file and the raw survey file of one export describe the same epochs.
// A sounding epoch's time is that of its first record, a raw survey epoch's that of its POS line.
// The position file of a run carries one line more than there are depth epochs (the position at
// the end of the run), so the export's own counts agree when the raw survey file holds one
// epoch more than the sounding file.
struct EpochAlignment {
    std::int64_t soundingEpochs = 0;  // whole pairs of records
    std::int64_t rawEpochs = 0;       // POS lines
    EpochTimeComparison times;        // the epochs present in both files, by index
    // The raw survey file holds a line too long to read; its epochs after it were not compared.
    bool rawCutShort = false;

    // The counts as the export compares them: POS lines - 1 against records / 2.
    bool countsAgree() const { return soundingEpochs == rawEpochs - 1; }
};

struct EpochAlignmentResult {
    EpochAlignment alignment;
    std::string error;  // "sounding file: cannot be opened", ...

    bool ok() const { return error.empty(); }
};

// Reads both files side by side, one epoch of each at a time.
EpochAlignmentResult AlignEpochs(const std::string& soundingPath, const std::string& rawPath);

// Epoch counts and epoch times.
std::vector<Check> AlignmentChecks(const EpochAlignment& alignment);

}  // namespace ostrel::inspect
