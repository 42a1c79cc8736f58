#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/stop_wake.h"

namespace ostrel::sounding {

// Reads a sounding file record by record through a fixed buffer, so a file of any size takes the
// same memory. Bytes after the last whole record are counted, not returned.
class RecordReader {
public:
    explicit RecordReader(const std::string& path);

    bool isOpen() const { return file_.file != nullptr; }
    // The next whole record, valid until the next call; false at the end of the file or on a
    // read error.
    bool next(const unsigned char*& record);
    // A read error (an unreadable file, a folder) ended the records early.
    bool failed() const { return failed_; }
    // The system's error number of a failed open or read (LastSystemError), 0 when there was none.
    int error() const { return error_; }
    // Bytes after the last whole record; known once next() has returned false.
    std::int64_t trailingBytes() const { return static_cast<std::int64_t>(end_ - begin_); }

private:
    bool fill();
    std::size_t readMore(unsigned char* into, std::size_t bytes);

    ReadingFile file_;
    bool atEnd_ = false;
    std::vector<unsigned char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

// The header fields of one record.
struct RecordFields {
    bool channelH = false;  // the channel flag is 0
    std::uint8_t channelFlag = 0;
    std::int32_t timeOfDay = 0;  // milliseconds
    std::int16_t draft = 0;
    std::int16_t scaleWidth = 0;
    std::int16_t endOfScale = 0;
    // Marker, sample count, channel flag and reserved bytes are as the depth conversion writes them.
    bool headerWellFormed = false;
};

RecordFields ReadRecordFields(const unsigned char* record);
std::int16_t RecordSample(const unsigned char* record, std::size_t index);

}  // namespace ostrel::sounding
