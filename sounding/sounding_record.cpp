#include "sounding/sounding_record.h"

namespace ostrel::sounding {

void StoreInt16(unsigned char* at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<unsigned char>(bits & 0xFF);
    at[1] = static_cast<unsigned char>(bits >> 8);
}

void StoreInt32(unsigned char* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

std::int16_t LoadInt16(const unsigned char* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::int32_t LoadInt32(const unsigned char* at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
    return static_cast<std::int32_t>(bits);
}

Header MakeHeaderTemplate(std::int16_t draft, std::int16_t scaleWidth, std::int16_t endOfScale) {
    Header header{};
    StoreInt16(&header[kDraftOffset], draft);
    header[kMarkerOffset] = static_cast<unsigned char>(kMarker);
    StoreInt16(&header[kScaleWidthOffset], scaleWidth);
    StoreInt16(&header[kEndOfScaleOffset], endOfScale);
    StoreInt16(&header[kSampleCountOffset], static_cast<std::int16_t>(kSampleCount));
    return header;
}

void SetChannel(Header& header, char channelLetter) {
    header[kChannelFlagOffset] = channelLetter == 'H' ? 0 : 1;
}

void SetTimeOfDay(Header& header, std::int32_t milliseconds) {
    StoreInt32(&header[kTimeOffset], milliseconds);
}

void SetScales(unsigned char* header, std::int16_t value) {
    StoreInt16(header + kScaleWidthOffset, value);
    StoreInt16(header + kEndOfScaleOffset, value);
}

}  // namespace ostrel::sounding
