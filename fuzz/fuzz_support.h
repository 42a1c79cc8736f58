#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/types.h>

#include "support/recording_export.h"

// What every fuzz target shares: a private folder for the files of one input, and the checks that
// hold for every input. What the core reports is recorded by the tests' RecordingExport.
namespace ostrel::fuzz {

// Stops the run with what did not hold, so that the fuzzing engine keeps the input as a crash.
void Require(bool holds, std::string_view what);

// A folder of this process alone, removed when the process ends. It holds the files of one input:
// the inputs, which the run may read but must never change, and what the run writes. The inputs
// are kept open from one input to the next and written again only when their bytes change, as
// most inputs the fuzzing engine tries change one of them: every file call saved here is time
// for the conversions it checks.
class ScratchFolder {
public:
    static ScratchFolder& instance();

    // Removes every file but the inputs, before an input is run.
    void clear();
    // The folder itself, without a separator at its end.
    const std::string& root() const { return rootText_; }
    std::string path(std::string_view name) const;
    // An input of the run. Every run writes the same inputs (a name written by write() is none).
    void writeInput(std::string_view name, std::string_view bytes);
    // A file the run may change.
    void write(std::string_view name, std::string_view bytes);
    // Every input still holds its bytes under its name, and no unfinished, kept or lock file of an
    // output is left in the folder. The names it lists answer exists() and clear() until the
    // folder changes again.
    void requireInputsUnchanged();
    // The bytes of a file, nothing when there is no such file.
    std::optional<std::string> read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    struct Input {
        std::string name;
        int descriptor = -1;
        ino_t file = 0;
        std::string bytes;
        bool written = false;  // by the run under way
    };

    ScratchFolder();
    ~ScratchFolder();
    int folder() const { return dirfd(listing_); }
    Input* inputNamed(std::string_view name);
    const Input* inputNamed(std::string_view name) const;
    void forget(Input& input);
    bool listedAsWritten(std::string_view name) const;

    std::filesystem::path root_;
    std::string rootText_;
    // The folder, listed again by every clear(): opening it anew would allocate its listing
    // buffer for every input. Its descriptor serves every file call of the harness.
    DIR* listing_ = nullptr;
    std::vector<Input> inputs_;
    std::string readBack_;  // an input's bytes as read back after the run
    // The names beside the inputs as requireInputsUnchanged() listed them, while listed_: the
    // folder has not changed since.
    std::vector<std::string> written_;
    bool listed_ = false;
};

// The count mismatch boxes the export showed: one for a pair whose counts disagree, none else.
void RequireMismatchesDisagree(const testing::RecordingExport& run);

template <std::size_t N>
bool IsOneOf(std::string_view status, const std::array<std::string_view, N>& messages) {
    for (const std::string_view message : messages) {
        if (status == message) return true;
    }
    return false;
}

// The bytes of the input cut at every separator into at most parts pieces; the last piece keeps
// the rest, separators included. Missing pieces are empty.
std::vector<std::string_view> Split(const std::uint8_t* data, std::size_t size, char separator, std::size_t parts);

// Lines as the line reader sees them: a CR directly before the line feed is dropped, a last line
// without a line feed counts, and a file that ends with a line feed has no empty line after it.
std::vector<std::string_view> SplitLines(std::string_view text);
// The lines after the first headerLines, none when the file is shorter.
std::vector<std::string_view> DataLines(std::string_view text, std::size_t headerLines);

std::string Decimal(std::int64_t value);

// A sounding file written by the depth conversion: a whole number of records, each with the
// marker, the draft and the sample count, reserved bytes 0 and a channel flag of 0 or 1.
void RequireSoundingRecords(std::string_view sounding, std::int16_t draft);
// Every line of a raw survey file or an export list ends in CR LF.
void RequireCrLfLines(std::string_view text);

}  // namespace ostrel::fuzz
