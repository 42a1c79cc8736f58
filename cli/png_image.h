#pragma once

#include <string>

#include "files/run_files.h"
#include "inspect/grey_image.h"

namespace ostrel::cli {

// Writes the image as an 8-bit grey PNG beside its final name, created through files (which
// refuses a name that is an input of the run), and puts it in place when it is whole; an empty
// text when it was written, else what went wrong.
std::string WritePng(const std::string& path, const inspect::GreyImage& image, const RunFiles& files);

}  // namespace ostrel::cli
