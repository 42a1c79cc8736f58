#pragma once

#include <string>
#include <string_view>

namespace ostrel::raw {

// The raw survey file: text with CR LF line ends, a fixed 13-line header block, then per epoch a
// position (POS), an echo-sounder (EC2) and a draft-difference (DFT) line, with event marks (FIX)
// before the second epoch and after the last. Times and the difference have exactly 3 decimals.

constexpr std::string_view kLineEnd = "\r\n";

// The header block, every line ended.
std::string_view HeaderBlock();

// Each appends one whole line, line end included.
// code 0 marks the second epoch, code 1 the end of the run.
void AppendFixLine(std::string& out, double seconds, int code);
void AppendPosLine(std::string& out, double seconds, std::string_view x, std::string_view y);
void AppendEc2Line(std::string& out, double seconds, std::string_view depth);
void AppendDftLine(std::string& out, double seconds, double difference);

}  // namespace ostrel::raw
