#pragma once

#include <string>

#include "conversion/conversion_progress.h"
#include "conversion/conversion_result.h"
#include "conversion/epoch_scales.h"
#include "conversion/epoch_times.h"
#include "files/output_file.h"
#include "files/run_files.h"
#include "sounding/sounding_record.h"

namespace ostrel {

// What one depth conversion needs: its files, and the values every record header carries.
struct DepthConversion {
    std::string depthPath;
    std::string soundingPath;
    sounding::RecordSettings settings;
    // The epochs of the position conversion that runs beside this one. With scalesFromEpochs,
    // records 2i and 2i+1 get the scale of epoch i as both scales, for every epoch the position
    // conversion gives; the others keep the settings' scales.
    EpochScales* epochScales = nullptr;
    bool scalesFromEpochs = true;
    // Where the time of each epoch (that of its first record) is compared with the time of the
    // position conversion's epoch of the same index, once both records of the epoch are written.
    EpochTimeComparison* epochTimes = nullptr;
};

// Turns a depth file (three header lines, then one line per record: a time of day after the
// first comma, the channel letter after the third comma, one character skipped, then 250 sample
// characters) into a sounding file. The count is the number of epochs, two records each.
//
// The depth file is opened and read before the sounding file is created in soundingFile through
// files, which refuses it when it names an input or another output of the run: the caller adds
// the depth file and the sounding file to files first, as the export does. The sounding file is
// left closed but not in place: the caller commits it (or discards it) once the pair is finished.
// A failure's detail names the file, the line (counted from 1) and the reason.
ConversionResult ConvertDepthData(const DepthConversion& conversion, const RunFiles& files, OutputFile& soundingFile,
                                  ConversionProgress& progress);

}  // namespace ostrel
