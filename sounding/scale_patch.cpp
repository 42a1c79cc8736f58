#include "sounding/scale_patch.h"

#include "files/open_file.h"
#include "sounding/sounding_record.h"

namespace ostrel {

SoundingPatchStream::~SoundingPatchStream() { close(); }

bool SoundingPatchStream::open(const std::string& path) {
    close();
    pastEnd_ = failed_ = false;
    file_ = OpenFile(path, "r+b");
    return file_ != nullptr;
}

bool SoundingPatchStream::close() {
    if (!file_) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

void PatchSoundingScale(SoundingPatchStream& stream, std::int64_t record, std::int16_t value) {
    if (!stream.file_ || stream.pastEnd_ || stream.failed_) return;
    sounding::Header header;
    const auto offset = static_cast<long>(record * static_cast<std::int64_t>(sounding::kRecordSize));
    if (std::fseek(stream.file_, offset, SEEK_SET) != 0) {
        stream.failed_ = true;
        return;
    }
    if (std::fread(header.data(), 1, header.size(), stream.file_) != header.size()) {
        if (std::ferror(stream.file_)) stream.failed_ = true;
        else stream.pastEnd_ = true;
        return;
    }
    sounding::SetScales(header.data(), value);
    if (std::fseek(stream.file_, offset, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), stream.file_) != header.size()) {
        stream.failed_ = true;
    }
}

}  // namespace ostrel
