#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrel::raw {

// One line after the header block of a raw survey file, as the position conversion writes it:
//   FIX 099 <t> <code> 0.000 0.000     code 0 before the second epoch, 1 after the last
//   POS 0 <t> <x> <y>
//   EC2 0 <t> <depth> <depth>          the same text twice
//   DFT 0 <t> <difference>
// where t is seconds since midnight and the difference metres, both with exactly 3 decimals.
struct RecordLine {
    enum class Kind { Fix, Pos, Ec2, Dft, Unreadable };

    Kind kind = Kind::Unreadable;
    std::int64_t milliseconds = 0;  // t
    int fixCode = 0;
};

RecordLine ReadRecordLine(std::string_view line);

// A time t with exactly 3 decimals ("37805.250") in milliseconds, read exactly; nothing when the
// text is not such a time.
std::optional<std::int64_t> ReadTimeMilliseconds(std::string_view text);

// The 13 header lines, without line ends.
std::vector<std::string_view> HeaderLines();

}  // namespace ostrel::raw
