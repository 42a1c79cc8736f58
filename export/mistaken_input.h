#pragma once

#include <string>

#include "pairing/day_plan.h"

namespace ostrel {

// What a failed conversion's detail adds when its input holds something else than the kind of
// file it was given as: a file of the other kind (the two inputs swapped), a catalog, or a file
// this program writes. Empty when the file is of the kind expected or nothing it can be told as.
// `"line1_pos.csv" looks like a position file: are Position Data and Depth Data swapped?`
std::string MistakenInputNote(const std::string& path, SurveyFileKind expected);

// detail with the note on path after it, when there is one.
void AddMistakenInputNote(std::string& detail, const std::string& path, SurveyFileKind expected);

}  // namespace ostrel
