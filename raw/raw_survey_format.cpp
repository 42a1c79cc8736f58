/*
 * Builds the text of a raw survey file by appending to the caller's string, so the order of calls
 * is the order in the file: HeaderBlock, AppendEpoch for each epoch, then AppendClosingMark. No
 * state is kept between calls; the caller tells which epoch is the second. The line starts and the
 * mark's ending are constants that the line reader matches too, so both sides change together.
 */
#include "raw/raw_survey_format.h"

#include "raw/raw_survey_lines.h"
#include "text/number_text.h"

namespace ostrel::raw {

std::string_view HeaderBlock() {
    return "FTP NEW 2\r\n"
           "VER 11.1.8.2\r\n"
           "INF     -0.000000 0.000000 0.000000\r\n"
           "ELL WGS-84 6378137.000 298.257223563\r\n"
           "PRO TME -123.000000 0.999600 0.000000 0.000000 0.000000 500000.0000 0.0000\r\n"
           "DTM 0.00 0.00 0.00 0.00000 0.00000 0.00000 0.00000\r\n"
           "GEO ??? 0.000\r\n"
           "HVU 1.0000000000 1.0000000000\r\n"
           "TND 14:15:05 08/12/2011 240\r\n"
           "DEV 0 2068 \"Simulation\" 0 simulation.dll 0.0.0.0\r\n"
           "OFF 0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\r\n"
           "USR \"Kavro\" \"ZORVA\" 0x00000000 0\r\n"
           "EOH\r\n";
}

namespace {

void AppendFixMark(std::string& out, std::string_view time, std::string_view code) {
    out += kFixStart;
    out += time;
    out += ' ';
    out += code;
    out += kFixEnd;
    out += kLineEnd;
}

void AppendLineStart(std::string& out, std::string_view start, std::string_view time) {
    out += start;
    out += time;
}

}  // namespace

// The result is read back from the formatted text, not computed from seconds, so it includes the
// rounding: 37805.25 is written as 37805.250 and returns 37805250.
std::int64_t AppendEpoch(std::string& out, const EpochLines& epoch, bool secondEpoch) {
    // Formatted once: every line of the epoch starts with it.
    const Fixed3Text time(epoch.seconds);
    if (secondEpoch) AppendFixMark(out, time, "0");
    AppendLineStart(out, kPosStart, time);
    out += ' ';
    out += epoch.x;
    out += ' ';
    out += epoch.y;
    out += kLineEnd;
    AppendLineStart(out, kEc2Start, time);
    out += ' ';
    out += epoch.depth;
    out += ' ';
    // The reader accepts an EC2 line only when both depths are the same text.
    out += epoch.depth;
    out += kLineEnd;
    AppendLineStart(out, kDftStart, time);
    out += ' ';
    out += Fixed3Text(epoch.difference);
    out += kLineEnd;
    // A time of day read from a position file has at most 7 digits before the point, which a
    // reader always reads.
    return ReadTimeMilliseconds(time).value_or(0);
}

void AppendClosingMark(std::string& out, double seconds) {
    AppendFixMark(out, Fixed3Text(seconds), "1");
}

}  // namespace ostrel::raw
