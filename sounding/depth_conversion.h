#pragma once

#include <string>

#include "export/conversion_result.h"
#include "export/dialog.h"
#include "files/run_inputs.h"

namespace ostrel {

// Turns a depth file (three header lines, then one line per record: a time of day after the
// first comma, the channel letter after the third comma, one character skipped, then 250 sample
// characters) into a sounding file. Draft and scales are read from the dialog first; the count is
// the number of epochs, two records each. The sounding file is refused when it names one of
// inputs or the depth file itself.
ConversionResult ConvertDepthData(Dialog& dialog, const std::string& depthPath,
                                  const std::string& soundingPath, const RunInputs& inputs);

}  // namespace ostrel
