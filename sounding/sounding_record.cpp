/*
 * Fills in the fields of a record header in memory, at the offsets its own header file lays down;
 * no file is touched here.
 */
#include "sounding/sounding_record.h"

namespace ostrel::sounding {

Header MakeHeaderTemplate(std::int16_t draft, std::int16_t scaleWidth, std::int16_t endOfScale) {
    // The braces zero all 35 bytes, which the reserved ones rely on, as nothing sets them later.
    Header header{};
    StoreInt16(&header[kDraftOffset], draft);
    header[kMarkerOffset] = static_cast<unsigned char>(kMarker);
    StoreInt16(&header[kScaleWidthOffset], scaleWidth);
    StoreInt16(&header[kEndOfScaleOffset], endOfScale);
    StoreInt16(&header[kSampleCountOffset], static_cast<std::int16_t>(kSampleCount));
    return header;
}

void SetChannel(Header& header, char channelLetter) {
    // Case matters: 'H' gives 0, but 'h' gives 1.
    header[kChannelFlagOffset] = channelLetter == 'H' ? 0 : 1;
}

void SetTimeOfDay(Header& header, std::int32_t milliseconds) {
    StoreInt32(&header[kTimeOffset], milliseconds);
}

void SetScales(unsigned char* header, std::int16_t value) {
    SetScales(header, value, value);
}

void SetScales(unsigned char* header, std::int16_t scaleWidth, std::int16_t endOfScale) {
    StoreInt16(header + kScaleWidthOffset, scaleWidth);
    StoreInt16(header + kEndOfScaleOffset, endOfScale);
}

}  // namespace ostrel::sounding
