#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::raw {

// The raw survey file: text with CR LF line ends, a fixed 13-line header block, then per epoch a
// position (POS), an echo-sounder (EC2) and a draft-difference (DFT) line, with event marks (FIX)
// before the second epoch and after the last. Times and the difference have exactly 3 decimals.

constexpr std::string_view kLineEnd = "\r\n";

// How each kind of line starts (the time of day follows) and how a FIX mark ends (after its code).
constexpr std::string_view kFixStart = "FIX 099 ";
constexpr std::string_view kFixEnd = " 0.000 0.000";
constexpr std::string_view kPosStart = "POS 0 ";
constexpr std::string_view kEc2Start = "EC2 0 ";
constexpr std::string_view kDftStart = "DFT 0 ";

// The header block, every line ended.
std::string_view HeaderBlock();

// What the lines of one epoch carry: its time of day in seconds, X, Y and the first depth as the
// position file holds them, and the difference of the two depths.
struct EpochLines {
    double seconds = 0;
    std::string_view x, y, depth;
    double difference = 0;
};

// The epoch's POS, EC2 and DFT lines, after a FIX mark with code 0 when it is the second epoch.
// Returns the epoch's time as the lines hold it, in milliseconds, as a reader of the file reads it.
std::int64_t AppendEpoch(std::string& out, const EpochLines& epoch, bool secondEpoch);
// The FIX mark with code 1 that ends the file, at the last epoch's time.
void AppendClosingMark(std::string& out, double seconds);

}  // namespace ostrel::raw
