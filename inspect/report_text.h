#pragma once

#include <ostream>

#include "inspect/report.h"

namespace ostrel::inspect {

// The report for people: a section per file, then one per export, each its facts and then one
// line per check, and last a line with the verdict. Names and text read from the files are
// escaped for the terminal.
void WriteReportText(std::ostream& out, const InspectionReport& report);

}  // namespace ostrel::inspect
