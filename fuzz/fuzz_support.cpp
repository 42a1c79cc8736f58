/*
 * Gives the fuzz targets a private folder that lasts for the whole process, and checks that abort
 * it when an invariant fails. A run calls clear, writes its inputs, runs the code under test,
 * calls requireInputsUnchanged and then reads the outputs. Input files stay between runs, each
 * with an open descriptor and a copy of its bytes, so an input equal to the last one costs no
 * write. The listing made by requireInputsUnchanged answers later lookups and tells the next clear
 * what to remove; it holds until the folder is cleared or given a new file.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/output_file.h"
#include "sounding/sounding_record.h"

namespace ostrel::fuzz {

namespace fs = std::filesystem;

// abort raises a signal that the fuzzer reports together with the current input. It runs no
// destructors, so the scratch folder stays as it was at the failure. The text is printed by length
// because a string_view need not end in NUL.
void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "invariant failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

ScratchFolder& ScratchFolder::instance() {
    static ScratchFolder folder;
    return folder;
}

namespace {

// A file system in memory where the machine has one: every input writes and reads its files, so
// the disk would set the pace.
fs::path ScratchParent() {
    std::error_code error;
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing, and the temporary folder is used.
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    return fs::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::random_device random;
    // create_directory returns false when the name already exists, perhaps from another fuzzer
    // running beside this one, and a new name is drawn. Other failures throw and end the loop.
    do {
        std::ostringstream name;
        name << "ostrel-fuzz-" << std::hex << random() << random();
        root_ = ScratchParent() / name.str();
    } while (!fs::create_directory(root_));
    rootText_ = root_.string();
    listing_ = opendir(rootText_.c_str());
    Require(listing_ != nullptr, "the scratch folder can be listed");
}

// An Input does not close its own descriptor, so that is done here. The error code keeps a failed
// removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
    for (const Input& input : inputs_) close(input.descriptor);
    closedir(listing_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// The folder's files are listed, read, written and removed with the system's own calls (fuzzing
// runs on Linux), by their names in the folder: this runs for every input, so it must cost little
// beside the conversions it checks.

void ScratchFolder::clear() {
    // Outputs are files; a catalog's outputs could only be folders if the export made them.
    if (listed_) {
        for (const std::string& name : written_) unlinkat(folder(), name.c_str(), 0);
    } else {
        // Read from its start, the listing shows the folder as it is now.
        rewinddir(listing_);
        // Without a valid listing everything but the inputs goes, including files that write made.
        // Inputs are spared so that their descriptors and inode numbers still match their names.
        while (const dirent* entry = readdir(listing_)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != ".." && !inputNamed(name)) unlinkat(folder(), entry->d_name, 0);
        }
    }
    listed_ = false;
    // The files remain but count as not written, so requireInputsUnchanged can tell an input left
    // over from an earlier run.
    for (Input& input : inputs_) input.written = false;
}

std::string ScratchFolder::path(std::string_view name) const {
    std::string path;
    path.reserve(rootText_.size() + 1 + name.size());
    path += rootText_;
    path += '/';
    path += name;
    return path;
}

// The const overload does the search; casting const away is allowed because this object is not
// const here. The pointer holds only until inputs_ gains or loses an element.
ScratchFolder::Input* ScratchFolder::inputNamed(std::string_view name) {
    return const_cast<Input*>(std::as_const(*this).inputNamed(name));
}

const ScratchFolder::Input* ScratchFolder::inputNamed(std::string_view name) const {
    for (const Input& input : inputs_) {
        if (input.name == name) return &input;
    }
    return nullptr;
}

bool ScratchFolder::listedAsWritten(std::string_view name) const {
    return std::find(written_.begin(), written_.end(), name) != written_.end();
}

// The position in inputs_ comes from the element's address, so input must be a reference into
// inputs_, and it must not be used after the call.
void ScratchFolder::forget(Input& input) {
    close(input.descriptor);
    inputs_.erase(inputs_.begin() + (&input - inputs_.data()));
}

void ScratchFolder::writeInput(std::string_view name, std::string_view bytes) {
    Input* input = inputNamed(name);
    if (!input) {
        listed_ = false;
        // Opened for both reading and writing, since this one descriptor serves the writes here
        // and the reading back in requireInputsUnchanged.
        const int file = openat(folder(), std::string(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct stat status {};
        Require(file >= 0 && fstat(file, &status) == 0, "the scratch folder takes the input's files");
        // The inode number is kept to notice a file replaced under the same name. The empty bytes
        // match the file just created, so an empty input returns below without a write.
        input = &inputs_.emplace_back(Input{std::string(name), file, status.st_ino, {}, false});
    }
    input->written = true;
    if (input->bytes == bytes) return;
    // The same file takes the new bytes: its name, checked after the run, stays its own. Only
    // fewer bytes than before need the file cut.
    const bool written = pwrite(input->descriptor, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    // From 10 bytes to 4, pwrite replaces the first four and ftruncate drops the other six.
    const bool cut = bytes.size() >= input->bytes.size() || ftruncate(input->descriptor, static_cast<off_t>(bytes.size())) == 0;
    Require(written && cut, "the scratch folder takes the input's files");
    // Updated only after the file has taken the bytes, as later calls compare against this copy
    // instead of reading the file.
    input->bytes.assign(bytes);
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) {
    listed_ = false;
    // A file written this way is no longer tracked as an input: its contents are not checked after
    // the run, and the next clear removes it.
    if (Input* input = inputNamed(name)) forget(*input);
    const int file = openat(folder(), std::string(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Require(file >= 0, "the scratch folder takes the input's files");
    const bool written = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // close stands first so that the descriptor is closed even after a short write; its own result
    // counts because a write error may surface only there.
    Require(close(file) == 0 && written, "the scratch folder takes the input's files");
}

void ScratchFolder::requireInputsUnchanged() {
    rewinddir(listing_);
    written_.clear();
    std::size_t named = 0;
    while (const dirent* entry = readdir(listing_)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        Require(!IsTemporaryName(name), "no unfinished, kept or lock file is left");
        if (const Input* input = inputNamed(name)) {
            // Writing a new file and renaming it over the input would leave the same name and
            // perhaps the same bytes, but another inode number.
            Require(entry->d_ino == input->file, "no input file is replaced");
            ++named;
        } else {
            written_.emplace_back(name);
        }
    }
    listed_ = true;
    // Names in a folder are unique, so equal counts mean that every input was met in the listing.
    Require(named == inputs_.size(), "no input file is removed");
    for (const Input& input : inputs_) {
        Require(input.written, "every run writes the same inputs");
        // One byte more than it held tells a file that grew.
        readBack_.resize(input.bytes.size() + 1);
        // For an input of 5 bytes, 6 are asked for: 5 is right, 6 means it grew and 4 that it
        // shrank. pread takes its own offset, so no position has to be reset between runs.
        const ssize_t got = pread(input.descriptor, readBack_.data(), readBack_.size(), 0);
        Require(got == static_cast<ssize_t>(input.bytes.size()) &&
                    std::string_view(readBack_).substr(0, input.bytes.size()) == input.bytes,
                "no input file changed");
    }
}

std::optional<std::string> ScratchFolder::read(std::string_view name) const {
    // A name absent from a valid listing is refused without a call of the system, so a file
    // created after the listing would not be seen.
    if (listed_ && !inputNamed(name) && !listedAsWritten(name)) return std::nullopt;
    const int file = openat(folder(), std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    // A folder opens but cannot be read: it is no file.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace(static_cast<std::size_t>(status.st_size), '\0');
        // Fewer bytes than fstat reported count as a failed read, and the caller gets nothing
        // rather than part of the file.
        if (::read(file, bytes->data(), bytes->size()) != static_cast<ssize_t>(bytes->size())) bytes.reset();
    }
    close(file);
    return bytes;
}

// Unlike read, this is true for a folder as well, and a symbolic link counts even when its target
// is gone.
bool ScratchFolder::exists(std::string_view name) const {
    if (listed_) return inputNamed(name) || listedAsWritten(name);
    struct stat status {};
    return fstatat(folder(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void RequireMismatchesDisagree(const testing::RecordingExport& run) {
    for (const PairCounts& counts : run.mismatches) {
        Require(counts.disagree(), "the count message box appears only when the counts differ");
    }
}

// The last piece keeps any further separators, and missing pieces are empty: with ';' and 3 parts,
// "a;b;c;d" gives "a", "b" and "c;d", while "a" gives "a" and two empty ones. The pieces are views
// into data, which must outlive them.
std::vector<std::string_view> Split(const std::uint8_t* data, std::size_t size, char separator, std::size_t parts) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    pieces.reserve(parts);
    while (pieces.size() + 1 < parts) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;
        pieces.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    pieces.push_back(rest);
    pieces.resize(parts);
    return pieces;
}

// A line feed ends a line rather than starting another, so "a\n" is one line, "\n" one empty line
// and empty text none. The lines are views into text.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A CR is dropped only before a line feed: "a\r\nb\r" gives "a" and "b\r".
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string_view> DataLines(std::string_view text, std::size_t headerLines) {
    std::vector<std::string_view> lines = SplitLines(text);
    // Text with fewer lines than the header has no data lines: 2 lines with a header of 3 give an
    // empty result.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(headerLines, lines.size())));
    return lines;
}

std::string Decimal(std::int64_t value) {
    return std::to_string(value);
}

void RequireSoundingRecords(std::string_view sounding, std::int16_t draft) {
    using namespace sounding;
    // An empty file passes here and skips the loop; a caller that needs records must ask for them
    // itself. Whole records also keep every offset below within the file.
    Require(sounding.size() % kRecordSize == 0, "the sounding file is a whole number of 535-byte records");
    for (std::size_t at = 0; at < sounding.size(); at += kRecordSize) {
        const auto* record = reinterpret_cast<const unsigned char*>(sounding.data() + at);
        for (std::size_t i = 0; i < kChannelFlagOffset; ++i) Require(record[i] == 0, "reserved bytes are 0");
        // The sample count takes two bytes, so the reserved bytes resume 2 after its offset and
        // run to the end of the header.
        for (std::size_t i = kSampleCountOffset + 2; i < kHeaderSize; ++i)
            Require(record[i] == 0, "reserved bytes are 0");
        Require(record[kChannelFlagOffset] <= 1, "the channel flag is 0 or 1");
        Require(LoadInt16(record + kDraftOffset) == draft, "every record holds the draft");
        Require(record[kMarkerOffset] == kMarker, "every record holds the marker");
        Require(LoadInt16(record + kSampleCountOffset) == static_cast<std::int16_t>(kSampleCount),
                "every record holds the sample count");
        for (std::size_t k = 0; k < kSampleCount; ++k) {
            const std::int16_t sample = LoadInt16(record + kSamplesOffset + 2 * k);
            // The bounds come to -176 and 79; the character '0' gives a sample of 0.
            Require(sample >= -128 - 48 && sample <= 127 - 48, "a sample is a signed character code minus 48");
        }
    }
}

// Empty text passes, and an empty line passes as a bare CR LF. "a\n" fails, as does a line feed at
// the very start, where at > 0 also keeps the index from going below 0.
void RequireCrLfLines(std::string_view text) {
    Require(text.empty() || text.back() == '\n', "the last line is ended");
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        Require(at > 0 && text[at - 1] == '\r', "every line ends in CR LF");
    }
}

}  // namespace ostrel::fuzz
