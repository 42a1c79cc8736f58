#include "sounding/sounding_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/open_file.h"
#include "files/system_error.h"
#include "sounding/sounding_record.h"

namespace ostrel::sounding {

namespace {

constexpr std::size_t kRecordsPerRead = 2048;

bool AllZero(const unsigned char* from, const unsigned char* to) {
    return std::all_of(from, to, [](unsigned char byte) { return byte == 0; });
}

}  // namespace

RecordReader::RecordReader(const std::string& path) : file_(OpenFile(path, "rb")) {
    if (file_) buffer_.resize(kRecordsPerRead * kRecordSize);
    else error_ = LastSystemError();
}

// Moves the unread rest to the front and reads more behind it. False when nothing more came.
bool RecordReader::fill() {
    if (failed_ || std::feof(file_.get())) return false;
    const std::size_t rest = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
    begin_ = 0;
    end_ = rest;
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
    end_ += got;
    if (std::ferror(file_.get())) {
        failed_ = true;
        error_ = LastSystemError();
    }
    return got > 0 && !failed_;
}

bool RecordReader::next(const unsigned char*& record) {
    if (!file_) return false;
    while (end_ - begin_ < kRecordSize) {
        if (!fill()) return false;
    }
    record = buffer_.data() + begin_;
    begin_ += kRecordSize;
    return true;
}

RecordFields ReadRecordFields(const unsigned char* record) {
    RecordFields fields;
    fields.channelFlag = record[kChannelFlagOffset];
    fields.channelH = fields.channelFlag == 0;
    fields.timeOfDay = LoadInt32(record + kTimeOffset);
    fields.draft = LoadInt16(record + kDraftOffset);
    fields.scaleWidth = LoadInt16(record + kScaleWidthOffset);
    fields.endOfScale = LoadInt16(record + kEndOfScaleOffset);
    fields.headerWellFormed = AllZero(record, record + kChannelFlagOffset) && fields.channelFlag <= 1 &&
                              record[kMarkerOffset] == static_cast<unsigned char>(kMarker) &&
                              LoadInt16(record + kSampleCountOffset) == static_cast<std::int16_t>(kSampleCount) &&
                              AllZero(record + kSampleCountOffset + sizeof(std::int16_t), record + kSamplesOffset);
    return fields;
}

std::int16_t RecordSample(const unsigned char* record, std::size_t index) {
    return LoadInt16(record + kSamplesOffset + 2 * index);
}

}  // namespace ostrel::sounding
