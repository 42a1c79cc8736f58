#pragma once

#include <cstdint>
#include <string>

#include "conversion/conversion_progress.h"
#include "conversion/conversion_result.h"
#include "conversion/epoch_scales.h"
#include "files/output_file.h"
#include "files/run_files.h"

namespace ostrel {

// Position lines converted while the scales come from the position file whose scale (field 42) is
// missing or starts with no number: their epochs get 0 m scales, as the conversion's rule gives,
// and the export warns of them. Counted, never stored line by line.
struct MissingScales {
    std::int64_t lines = 0;
    std::int64_t firstLine = 0;  // counted from 1; meaningful when lines > 0

    void add(std::int64_t line) {
        if (lines++ == 0) firstLine = line;
    }
};

// What one position conversion needs.
struct PositionConversion {
    std::string positionPath;
    std::string rawPath;
    // For the depth conversion beside this one: each epoch is put here once it is converted, with
    // its time as the raw survey file holds it and, with scalesFromFile, its scale (field 42,
    // truncated to a whole number; else 0). They are finished when the conversion ends.
    EpochScales* epochScales = nullptr;
    bool scalesFromFile = true;
    // With scalesFromFile, where the lines without a scale are counted; may be null.
    MissingScales* missingScales = nullptr;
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
