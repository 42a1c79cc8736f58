#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inspect/grey_image.h"

namespace ostrel::inspect {

struct EchogramOptions {
    // "H", or any other letter for the other channel: a record only tells whether it is "H".
    char channel = 'H';
    // Longer files are reduced to this many columns, each the strongest sample of its records.
    int maxColumns = 4000;
};

// The samples of one channel as a picture: one column per record (or per bin of records), one
// row per sample from the first at the top to the last at the bottom. Strong echoes are dark on
// a white ground, as on a paper echo sounder record, so the seabed is a black line: the
// strongest sample drawn is black, the weakest white, linearly between. A frame surrounds the
// plot, the time of day is marked below it (hh:mm:ss; the first mark is the first record's
// time), and a legend bar to its right shows the grey of every sample value, labelled with the
// strongest value at the top and the weakest at the bottom.
struct Echogram {
    GreyImage image;
    int plotLeft = 0;  // the pixel of column 0, sample 0
    int plotTop = 0;
    int columns = 0;
    int rows = 0;              // one per sample
    std::int64_t records = 0;  // of the channel drawn
    std::int16_t weakest = 0;  // the sample values drawn white and black
    std::int16_t strongest = 0;
    int legendLeft = 0;  // the legend bar, as tall as the plot
    int legendWidth = 0;
    enum class Failure { None, CannotRead, NoRecordOfChannel };
    Failure failure = Failure::None;
    std::string error;  // why nothing was drawn

    bool ok() const { return failure == Failure::None; }
};

// Reads the sounding file twice: once to count the channel's records, once to draw them.
Echogram MakeEchogram(const std::string& soundingPath, const EchogramOptions& options = {});

}  // namespace ostrel::inspect
