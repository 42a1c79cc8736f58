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
    // For the depth conversion beside this one: each epoch is put here once it is converted, with
    // its time as the raw survey file holds it and, with scalesFromFile, its scale (field 42,
    // truncated to a whole number; else 0). They are finished when the conversion ends.
    EpochScales* epochScales = nullptr;
    bool scalesFromFile = true;
};

// Turns a position file (one header line, then one line per epoch) into a raw survey file. The
// count is the number of data lines minus one (-1 for none).
//
// The position file is opened and read before the raw survey file is created in rawFile through
// files, which refuses it when it names an input or another output of the run: the caller adds
// the position file and the raw survey file to files first, as the export does. The raw survey
// file is left closed but not in place: the caller commits it (or discards it) once the pair is
// finished.
// A failure's detail names the file, the line (counted from 1) and the reason.
ConversionResult ConvertPositionData(const PositionConversion& conversion, const RunFiles& files, OutputFile& rawFile,
                                     ConversionProgress& progress);

}  // namespace ostrel
