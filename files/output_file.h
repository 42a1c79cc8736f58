#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "files/file_handle.h"
#include "files/file_system.h"

namespace ostrel {

// An output file written beside its final name and put in place only when it is finished, so a
// run that is stopped, killed or cut off by a power failure leaves the previous file as it was,
// and two runs into one file never mix their bytes. Writes go through a buffer; the first write
// error is kept, so a full disk is never silent.
//
// The bytes go to a new temporary file in the final file's folder, named
// ".<name>.ostrelconv-partial" (".<name>.<random>.ostrelconv-partial" when that one is taken or too
// long) so that a leftover one is recognised; commit() renames it over the final name, keeping
// the previous file beside it (".<name>.ostrelconv-kept") until the new one is in place. Until then the temporary file is on the process's list of pending files
// (files/temporary_files.h), which a signal empties. An existing final file that the user may not
// write is refused. A final name that is a symbolic link is replaced at the file it points to,
// and the link stays. A final name that is a device or a pipe is written directly.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file that will replace path; false when it cannot be created.
    bool create(const std::string& path);
    // The same for a caller that has looked at path already: target is Follow(path).
    bool create(const std::string& path, const FollowedPath& target);
    void write(std::string_view bytes);
    // Room for the next bytes (at most 1 MiB), to be filled in place: they are part of the file
    // as soon as the caller has written them.
    unsigned char* append(std::size_t bytes);
    // A write has failed so far (some errors show only at close()).
    bool failed() const { return failed_; }
    // Why the first of create(), a write, close() or commit() failed: the system's error number
    // (LastSystemError), 0 when it gave none.
    int error() const { return error_; }
    // Flushes and closes the file; it is not yet in place. False when any write, the flush or the
    // close failed.
    bool close();
    // Where the bytes are: the temporary file until commit(), for reopening it meanwhile.
    const std::string& writtenPath() const { return writtenPath_; }
    // Closes the file and puts it in place of the final name; false when anything failed, the
    // rename included. After a write error the file is discarded and the final name keeps what it
    // had.
    bool commit();
    // Puts the files in place together, or none of them: each final name keeps its previous file
    // until all are in place, and gets it back when any fails. Every file is discarded or in place
    // afterwards. The index of the file that failed, with its error(); outputs.size() when all are
    // in place.
    static std::size_t commitTogether(std::span<OutputFile* const> outputs);
    // Removes the unfinished file; the final name keeps what it had.
    void discard();
    // create() succeeded and neither commit() nor discard() has come since.
    bool pending() const { return !writtenPath_.empty(); }

private:
    void flushBuffer();
    void makeRoom(std::size_t bytes);
    void fail();
    // The steps of commitTogether(): the previous file kept, the new one put in place, the previous
    // one put back or let go.
    bool keepPrevious();
    bool place();
    void putBackPrevious();
    void dropPrevious();

    FileHandle file_;
    std::string finalPath_;
    std::string writtenPath_;
    std::string keptPath_;  // the previous file while the new one is put in place
    bool placed_ = false;
    bool writtenDirectly_ = false;
    // Bytes not yet handed to the file; never cleared, only the used ones count.
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

// The name of the temporary file that is to replace the file named name, for a random value.
std::string TemporaryNameFor(std::string_view name, unsigned random);
// The path a file replacing the file at path takes first: the one a later export of that name,
// holding its lock, looks for as left by a run that was killed.
std::string TemporaryPathFor(std::string_view path);
// The path the previous file at path has while its replacement is put in place.
std::string KeptPathFor(std::string_view path);
// The path of the lock of the outputs whose first is at path (files/output_lock.h).
std::string LockPathFor(std::string_view path);

// A name of a file this program has beside an output only while it writes it: an unfinished
// output, a previous file kept until its replacement is in place, a lock (files/output_lock.h).
bool IsTemporaryName(std::string_view name);

}  // namespace ostrel
