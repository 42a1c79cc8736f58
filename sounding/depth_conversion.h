#pragma once

#include <string>

#include "export/conversion_result.h"
#include "export/dialog.h"
#include "files/output_file.h"
#include "files/run_files.h"

namespace ostrel {

// Turns a depth file (three header lines, then one line per record: a time of day after the
// first comma, the channel letter after the third comma, one character skipped, then 250 sample
// characters) into a sounding file. Draft and scales are read from the dialog first; the count is
// the number of epochs, two records each.
//
// The depth file is opened and read before the sounding file is created in soundingFile, which is
// refused when it names a file that files says it may not write, or the depth file itself. The
// sounding file is left closed but not in place: the caller commits it (or discards it) once the
// pair is finished.
ConversionResult ConvertDepthData(Dialog& dialog, const std::string& depthPath, const std::string& soundingPath,
                                  const RunFiles& files, OutputFile& soundingFile);

}  // namespace ostrel
