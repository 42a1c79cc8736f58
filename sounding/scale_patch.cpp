/*
 * Rewrites scale fields inside an existing sounding file through a movable window of 64 records.
 * PatchSoundingScales changes bytes in memory and marks the window dirty; moving the window or
 * closing the stream writes them back. Callers who need to know whether the patches reached the
 * file must call close() themselves, as the destructor drops its result.
 */
#include "sounding/scale_patch.h"

#include "files/open_file.h"
#include "sounding/sounding_record.h"

namespace ostrel {

namespace {

// Small enough to be allocated cheaply for every failed pair, large enough that a long file is
// rewritten in few reads and writes.
constexpr std::int64_t kWindowRecords = 64;
constexpr std::size_t kWindowBytes = kWindowRecords * sounding::kRecordSize;

std::int64_t RecordOffset(std::int64_t record) {
    return record * static_cast<std::int64_t>(sounding::kRecordSize);
}

}  // namespace

bool SoundingPatchStream::open(const std::string& path) {
    close();
    // Reset after close(), which may have set failed_ for the previous file.
    pastEnd_ = failed_ = dirty_ = false;
    // An empty window makes the first patch read, whatever windowFirst_ still holds from an
    // earlier file.
    windowBytes_ = 0;
    file_.reset(OpenFile(path, "r+b"));
    return file_ != nullptr;
}

bool SoundingPatchStream::close() {
    if (!file_) return !failed_;
    writeBack();
    if (!CloseFile(file_)) failed_ = true;
    return !failed_;
}

void SoundingPatchStream::writeBack() {
    if (!dirty_ || failed_) return;
    dirty_ = false;
    // Reading the window left the file position behind it, so the seek back is needed to overwrite
    // the same records.
    if (!SeekFile(file_.get(), RecordOffset(windowFirst_)) ||
        std::fwrite(window_.get(), 1, windowBytes_, file_.get()) != windowBytes_ || std::fflush(file_.get()) != 0) {
        failed_ = true;
    }
}

bool SoundingPatchStream::moveWindowTo(std::int64_t record) {
    writeBack();
    if (failed_) return false;
    if (!window_) window_ = std::make_unique_for_overwrite<unsigned char[]>(kWindowBytes);
    windowFirst_ = record;
    windowBytes_ = 0;
    if (!SeekFile(file_.get(), RecordOffset(record))) {
        failed_ = true;
        return false;
    }
    windowBytes_ = std::fread(window_.get(), 1, kWindowBytes, file_.get());
    if (std::ferror(file_.get())) failed_ = true;
    return !failed_;
}

void PatchSoundingScales(SoundingPatchStream& stream, std::int64_t record, std::int16_t scaleWidth,
                         std::int16_t endOfScale) {
    if (!stream.file_ || stream.pastEnd_ || stream.failed_ || record < 0) return;
    const bool inWindow =
        record >= stream.windowFirst_ && record < stream.windowFirst_ + kWindowRecords && stream.windowBytes_ > 0;
    if (!inWindow && !stream.moveWindowTo(record)) return;
    const auto at = static_cast<std::size_t>(RecordOffset(record - stream.windowFirst_));
    // With the window at record 100, record 130 starts at byte 30 * 535 = 16050. Its 35 header
    // bytes must have been read; its samples need not be.
    if (at + sounding::kHeaderSize > stream.windowBytes_) {
        stream.pastEnd_ = true;
        return;
    }
    sounding::SetScales(stream.window_.get() + at, scaleWidth, endOfScale);
    stream.dirty_ = true;
}

}  // namespace ostrel
