#pragma once

#include <string>

#include "export/dialog.h"

namespace ostrel {

// How an Export ended. "Done" is on the status line exactly when done; a failure left its
// message there; an invalid setting left the status line alone and carries the error box text;
// a stop the user asked for left "Export Stopped" there, with the files of the unfinished pair
// not put in place.
struct ExportOutcome {
    enum class Kind { Done, Failed, InvalidSetting, Stopped };

    Kind kind = Kind::Failed;
    std::string settingError;
};

// The Export command: two .csv inputs are one pair, two .log inputs are catalogs of pairs,
// anything else is "Input Data Format Error".
ExportOutcome Export(Dialog& dialog);

// One position file and one depth file into <folder of posdata>/<outdata>.raw and .bin.
ExportOutcome ExportSinglePair(Dialog& dialog);

// Two catalogs listing one input file per line, relative to the position catalog's folder: pair n
// (line n of each) becomes <outdata>n.raw and .bin there, and every raw survey file written is
// listed in <outdata>.log beside them.
ExportOutcome ExportCatalogs(Dialog& dialog);

}  // namespace ostrel
