#pragma once

#include <optional>
#include <string>

#include "export/conversion_result.h"
#include "export/dialog.h"
#include "files/output_file.h"
#include "files/run_files.h"

namespace ostrel {

// Turns a position file (one header line, then one line per epoch) into a raw survey file. When
// a sounding file is given, each epoch's scale (field 42) is written into its two sounding records.
// The count is the number of data lines minus one (-1 for none).
//
// The position file is opened and read before the raw survey file is created in rawFile, which is
// refused when it names a file that files says it may not write, or the position file itself.
// The raw survey file is left closed but not in place: the caller commits it (or discards it)
// once the pair is finished. soundingPath is where the sounding file's bytes are now.
ConversionResult ConvertPositionData(Dialog& dialog, const std::string& positionPath, const std::string& rawPath,
                                     const std::optional<std::string>& soundingPath, const RunFiles& files,
                                     OutputFile& rawFile);

}  // namespace ostrel
