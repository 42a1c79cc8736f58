#pragma once

#include <span>
#include <string>
#include <vector>

namespace ostrel::session {

// What an input file holds, told from its lines: a position file has one header line and then
// lines with a time of day after the fifth comma; a depth file three header lines and then lines
// of a time of day, a channel letter and 250 samples. A catalog (.log) is what the first file it
// lists is (a catalog of position files, of depth files). Only regular files are read: a pipe or a
// device (also one a catalog lists first) is Unknown.
enum class InputKind { Position, Depth, Unknown };

InputKind KindOfInput(const std::string& path);

// Files opened or dropped together, placed in the fields by what they hold, not by their order.
// Position and depth files are paired as the files of a day's folder are (the same line name among
// files whose times overlap, then the longer overlap), and the first line of that plan is placed;
// a single position file and a single depth file are placed together whatever their times. Files
// of a kind with nothing to pair them with, and catalogs, are placed first come. The others are
// left out, a pipe or a device unread, and notice says which and why (empty when none was left
// out), for the window to show on its status line. A single folder goes into Position Data, and
// Depth Data is emptied: the day folder's mode.
struct PlacedInputs {
    std::string position;  // empty when none was found
    std::string depth;
    std::string notice;
    bool dayFolder = false;  // position is a survey folder: empty Depth Data
};

PlacedInputs PlaceInputs(std::span<const std::string> paths);

}  // namespace ostrel::session
