#pragma once

#include <optional>
#include <string>

#include "export/conversion_result.h"
#include "export/dialog.h"
#include "files/run_inputs.h"

namespace ostrel {

// Turns a position file (one header line, then one line per epoch) into a raw survey file. When
// a sounding file is given, each epoch's scale (field 42) is written into its two sounding records.
// The count is the number of data lines minus one (-1 for none). The raw survey file is refused
// when it names one of inputs or the position file itself.
ConversionResult ConvertPositionData(Dialog& dialog, const std::string& positionPath,
                                     const std::string& rawPath,
                                     const std::optional<std::string>& soundingPath,
                                     const RunInputs& inputs);

}  // namespace ostrel
