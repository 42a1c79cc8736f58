#pragma once

#include <optional>
#include <string>

#include "pairing/day_plan.h"

namespace ostrel {

// The span of a position or depth file: the time of its first data line and of its last, the
// last found by reading back from the end of the file, so a file costs a few blocks however long
// it is. Nothing when no data line's time can be read at either end.
std::optional<TimeSpan> TimeSpanOf(const std::string& path, SurveyFileKind kind);

}  // namespace ostrel
