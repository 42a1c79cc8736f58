#pragma once

#include <ostream>

#include "inspect/report.h"

namespace ostrel::inspect {

// The report for scripts: one JSON object on one line, {"files":[...],"exports":[...],"passed":...},
// with every time both as hh:mm:ss.sss and in milliseconds.
void WriteReportJson(std::ostream& out, const InspectionReport& report);

}  // namespace ostrel::inspect
