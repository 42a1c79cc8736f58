#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ostrel {

// A sounding file opened for reading and writing, to rewrite the two scale fields of its records
// in place. A record past the end of the file is left alone, and so is every record patched after
// it; that is not an error. A failed read or write of an existing record is.
class SoundingPatchStream {
public:
    SoundingPatchStream() = default;
    ~SoundingPatchStream();
    SoundingPatchStream(const SoundingPatchStream&) = delete;
    SoundingPatchStream& operator=(const SoundingPatchStream&) = delete;

    // The file must exist; false when it cannot be opened.
    bool open(const std::string& path);
    // Closes the file; false when any patch or the close failed.
    bool close();

private:
    friend void PatchSoundingScale(SoundingPatchStream& stream, std::int64_t record, std::int16_t value);

    std::FILE* file_ = nullptr;
    bool pastEnd_ = false;
    bool failed_ = false;
};

// Stores value as scale width and as end of scale of the given record.
void PatchSoundingScale(SoundingPatchStream& stream, std::int64_t record, std::int16_t value);

}  // namespace ostrel
