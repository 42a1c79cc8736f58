#pragma once

#include <string>

#include "conversion/conversion_progress.h"
#include "conversion/conversion_result.h"
#include "conversion/epoch_scales.h"
#include "files/output_file.h"
#include "files/run_files.h"

namespace ostrel {

// What one position conversion needs.
struct PositionConversion {
    std::string positionPath;
    std::string rawPath;
    // When the scales come from the position file: each epoch's scale (field 42, truncated to a
    // whole number) is put here once the epoch is converted, for its two sounding records. They
    // are finished when the conversion ends.
    EpochScales* epochScales = nullptr;
};

// Turns a position file (one header line, then one line per epoch) into a raw survey file. The
// count is the number of data lines minus one (-1 for none).
//
// The position file is opened and read before the raw survey file is created in rawFile through
// files, which refuses it when it names an input or another output of the run: the caller adds
// the position file and the raw survey file to files first, as the export does. The raw survey
// file is left closed but not in place: the caller commits it (or discards it) once the pair is
// finished.
ConversionResult ConvertPositionData(const PositionConversion& conversion, const RunFiles& files, OutputFile& rawFile,
                                     ConversionProgress& progress);

}  // namespace ostrel
