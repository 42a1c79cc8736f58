#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/output_file.h"

namespace ostrel {

// The files one run reads and writes. An output must name neither an input (the same path, a
// link, another spelling) nor another output of the run, or one of them is lost. Every output is
// created through createOutput(), which checks this before anything is written, so every caller
// (the export, the conversions, the echogram, the tests) meets the same check.
//
// Memory stays small for the largest runs (the million pairs of two catalogs at their size
// limit): an input is kept as the identity of its file and an output as a 16-byte digest of the
// file it replaces, both in sorted arrays.
class RunFiles {
public:
    RunFiles() = default;
    RunFiles(const RunFiles& other);
    RunFiles& operator=(const RunFiles&) = delete;

    // An input of the run; a name that names no file yet is no input.
    void addInput(const std::string& path);
    // An output the run is going to write. All outputs of a run are added before its first one
    // is created, so that two of them naming one file fail before anything is written.
    void addOutput(const std::string& path);
    // Room for this many outputs, when a run knows how many it adds.
    void reserveOutputs(std::size_t outputs);

    // Starts file as the output path, unless path names an input of the run or a file that
    // another output of the run names; false when refused or when it cannot be created.
    bool createOutput(OutputFile& file, const std::string& path) const;
    // path names no input of the run and no file that another output of the run names.
    bool mayWrite(const std::string& path) const;
    // path names an existing file that is one of the inputs.
    bool isInput(const std::string& path) const;

    // What tells two outputs that replace one file from two that do not: a digest of the path
    // of the file replaced, links followed, absolute and plain. Two different paths with one
    // digest are far less likely than a failing disk, and would refuse an output, never lose one.
    struct OutputKey {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        auto operator<=>(const OutputKey&) const = default;
    };

private:
    // mayWrite() of path, which target names once followed.
    bool mayWrite(const std::string& path, const FollowedPath& target) const;
    // Sorts what was added since the last question; the questions need sorted arrays. Both
    // conversions of a pair may ask at once, from two threads.
    void sortAdded() const;

    mutable std::mutex sorting_;
    mutable bool sorted_ = true;
    mutable std::vector<FileIdentity> inputs_;
    mutable std::vector<OutputKey> outputs_;  // one per output added, so a shared file shows twice
    std::size_t inputsAfterLastCompaction_ = 0;
};

}  // namespace ostrel
