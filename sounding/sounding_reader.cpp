/*
 * Hands out a sounding file's fixed-size records one at a time from a reusable buffer, and decodes
 * the header and samples of a record in it. next() calls fill() whenever less than a whole record
 * is unread, and fill() gets its bytes through readMore(), which also notes the end or an error.
 * The pointer next() gives is into the buffer, so decode or copy the record before calling next()
 * again.
 */
#include "sounding/sounding_reader.h"

#include <algorithm>
#include <cstring>

#include "files/stop_wake.h"
#include "files/system_error.h"
#include "sounding/sounding_record.h"

namespace ostrel::sounding {

namespace {

constexpr std::size_t kRecordsPerRead = 2048;

bool AllZero(const unsigned char* from, const unsigned char* to) {
    return std::all_of(from, to, [](unsigned char byte) { return byte == 0; });
}

}  // namespace

RecordReader::RecordReader(const std::string& path) {
    file_ = OpenForReading(path, nullptr);
    if (!file_.file) {
        error_ = LastSystemError();
        return;
    }
    buffer_.resize(kRecordsPerRead * kRecordSize);
}

// What is there, up to bytes; a pipe or a device is waited for until it delivers or a stop wakes
// the wait.
std::size_t RecordReader::readMore(unsigned char* into, std::size_t bytes) {
    const ReadResult read = ReadSome(file_, into, bytes, nullptr);
    if (read.error != 0) {
        failed_ = true;
        error_ = read.error;
    }
    atEnd_ = read.atEnd;
    return read.bytes;
}

// Moves the unread rest to the front and reads more behind it. False when nothing more came.
bool RecordReader::fill() {
    if (failed_ || atEnd_) return false;
    const std::size_t rest = end_ - begin_;
    // The rest is shorter than one record, since next() refills only then, so the read below
    // always has room. Source and target may overlap after a short read, hence memmove.
    std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
    begin_ = 0;
    end_ = rest;
    const std::size_t got = readMore(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    return got > 0 && !failed_;
}

bool RecordReader::next(const unsigned char*& record) {
    if (!file_.file) return false;
    // A read may deliver only part of a record, so this repeats until one is whole. With two and a
    // half records in the file, the third call returns false and the half stays between begin_ and
    // end_ for trailingBytes().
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
    // Draft, scales and time of day are not judged here, whatever their values.
    fields.headerWellFormed = AllZero(record, record + kChannelFlagOffset) && fields.channelFlag <= 1 &&
                              record[kMarkerOffset] == static_cast<unsigned char>(kMarker) &&
                              LoadInt16(record + kSampleCountOffset) == static_cast<std::int16_t>(kSampleCount) &&
                              AllZero(record + kSampleCountOffset + sizeof(std::int16_t), record + kSamplesOffset);
    return fields;
}

std::int16_t RecordSample(const unsigned char* record, std::size_t index) {
    // Samples take two bytes each: index 3 starts 6 bytes into the samples. The index is not
    // checked.
    return LoadInt16(record + kSamplesOffset + 2 * index);
}

}  // namespace ostrel::sounding
