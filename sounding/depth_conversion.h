#pragma once

#include <string>

#include "conversion/conversion_progress.h"
#include "conversion/conversion_result.h"
#include "files/output_file.h"
#include "files/run_files.h"
#include "sounding/sounding_record.h"

namespace ostrel {

// What one depth conversion needs: its files, and the values every record header carries.
struct DepthConversion {
    std::string depthPath;
    std::string soundingPath;
    sounding::RecordSettings settings;
};

// Turns a depth file (three header lines, then one line per record: a time of day after the
// first comma, the channel letter after the third comma, one character skipped, then 250 sample
// characters) into a sounding file. The count is the number of epochs, two records each.
//
// The depth file is opened and read before the sounding file is created in soundingFile, which is
// refused when it names a file that files says it may not write, or the depth file itself. The
// sounding file is left closed but not in place: the caller commits it (or discards it) once the
// pair is finished.
ConversionResult ConvertDepthData(const DepthConversion& conversion, const RunFiles& files, OutputFile& soundingFile,
                                  ConversionProgress& progress);

}  // namespace ostrel
