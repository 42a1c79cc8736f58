#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel {

// The sounding file: no file header, a plain sequence of 535-byte records, record i at byte
// 535 * i. Every multi-byte number is little-endian two's complement, packed without alignment.
//
//   offset size  field
//        0    5  reserved, 0
//        5    1  channel flag: 0 for channel "H", 1 for any other
//        6    4  time of day, milliseconds since midnight (signed)
//       10    2  draft, cm
//       12    1  marker "M"
//       13    2  scale width, m
//       15    2  end of scale, m
//       17    2  sample count, 250
//       19   16  reserved, 0
//       35  500  250 signed 16-bit samples
namespace sounding {

constexpr std::size_t kRecordSize = 535;
constexpr std::size_t kHeaderSize = 35;
constexpr std::size_t kSampleCount = 250;

constexpr std::size_t kChannelFlagOffset = 5;
constexpr std::size_t kTimeOffset = 6;
constexpr std::size_t kDraftOffset = 10;
constexpr std::size_t kMarkerOffset = 12;
constexpr std::size_t kScaleWidthOffset = 13;
constexpr std::size_t kEndOfScaleOffset = 15;
constexpr std::size_t kSampleCountOffset = 17;
constexpr std::size_t kSamplesOffset = 35;

constexpr char kMarker = 'M';

using Header = std::array<unsigned char, kHeaderSize>;

// The values every record of one sounding file starts with.
struct RecordSettings {
    std::int16_t draft = 0;       // cm
    std::int16_t scaleWidth = 0;  // m; 0 when the position file's scales will replace them
    std::int16_t endOfScale = 0;  // m
};

inline void StoreInt16(unsigned char* at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<unsigned char>(bits & 0xFF);
    at[1] = static_cast<unsigned char>(bits >> 8);
}

inline void StoreInt32(unsigned char* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

// The 250 samples of a record from their characters: each character's code as a signed 8-bit
// number, minus 48, stored little-endian. One pass the compiler turns into wide instructions.
inline void StoreSampleCharacters(unsigned char* at, const char* characters) {
    for (std::size_t k = 0; k < kSampleCount; ++k) {
        const auto sample = static_cast<std::int16_t>(static_cast<signed char>(characters[k]) - 48);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at + 2 * k, &sample, sizeof sample);
        } else {
            StoreInt16(at + 2 * k, sample);
        }
    }
}

inline std::int16_t LoadInt16(const unsigned char* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

inline std::int32_t LoadInt32(const unsigned char* at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
    return static_cast<std::int32_t>(bits);
}

// The header every record of one conversion starts from: draft, marker, the two scales and the
// sample count set once; channel flag and time set per record.
Header MakeHeaderTemplate(std::int16_t draft, std::int16_t scaleWidth, std::int16_t endOfScale);
void SetChannel(Header& header, char channelLetter);
void SetTimeOfDay(Header& header, std::int32_t milliseconds);
// Both scale fields to the same value, as the position file's scale gives them.
void SetScales(unsigned char* header, std::int16_t value);
void SetScales(unsigned char* header, std::int16_t scaleWidth, std::int16_t endOfScale);

}  // namespace sounding
}  // namespace ostrel
