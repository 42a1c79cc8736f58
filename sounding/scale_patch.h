#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "files/file_handle.h"

namespace ostrel {

// A sounding file opened for reading and writing, to rewrite the two scale fields of its records
// in place. A record past the end of the file is left alone, and so is every record patched after
// it; that is not an error. A failed read or write of an existing record is.
//
// Records are patched in a window of consecutive records that is read once and written back
// once, since epochs patch their records in file order.
class SoundingPatchStream {
public:
    SoundingPatchStream() = default;
    ~SoundingPatchStream() { close(); }
    SoundingPatchStream(const SoundingPatchStream&) = delete;
    SoundingPatchStream& operator=(const SoundingPatchStream&) = delete;

    // The file must exist; false when it cannot be opened.
    bool open(const std::string& path);
    // Writes back what was patched and closes the file; false when any read, write or the close failed.
    bool close();
    // A record past the end of the file was patched: this and every later patch did nothing.
    bool reachedEnd() const { return pastEnd_; }
    // A read or write of a record failed; every later patch does nothing.
    bool failed() const { return failed_; }

private:
    friend void PatchSoundingScales(SoundingPatchStream& stream, std::int64_t record, std::int16_t scaleWidth,
                                    std::int16_t endOfScale);

    // Makes record the window's first, writing the previous window back. False at the end of the file.
    bool moveWindowTo(std::int64_t record);
    void writeBack();

    FileHandle file_;
    // Allocated at the first patch and never cleared: only the bytes read are used.
    std::unique_ptr<unsigned char[]> window_;
    std::int64_t windowFirst_ = 0;
    std::size_t windowBytes_ = 0;  // bytes read into the window
    bool dirty_ = false;
    bool pastEnd_ = false;
    bool failed_ = false;
};

// Stores the scale width and the end of scale of the given record.
void PatchSoundingScales(SoundingPatchStream& stream, std::int64_t record, std::int16_t scaleWidth,
                         std::int16_t endOfScale);
// Stores value as scale width and as end of scale of the given record, as a position file's scale.
inline void PatchSoundingScale(SoundingPatchStream& stream, std::int64_t record, std::int16_t value) {
    PatchSoundingScales(stream, record, value, value);
}

}  // namespace ostrel
