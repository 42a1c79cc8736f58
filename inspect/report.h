#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/check.h"
#include "inspect/epoch_alignment.h"
#include "inspect/raw_inspection.h"
#include "inspect/sounding_inspection.h"

namespace ostrel::inspect {

// The two files an export writes, as the inspection tells them apart.
enum class ExportedFileKind { Sounding, Raw };

// Told by the extension in any case: .bin is a sounding file, .raw a raw survey file; a file with
// any other extension is neither and cannot be inspected.
std::optional<ExportedFileKind> KindOf(std::string_view path);

struct FileToInspect {
    std::string path;
    ExportedFileKind kind = ExportedFileKind::Sounding;
};

// One file: what it holds and its own checks, or why it could not be read.
struct FileReport {
    std::string path;
    ExportedFileKind kind = ExportedFileKind::Sounding;
    std::optional<SoundingInspectionResult> sounding;  // of a sounding file
    std::optional<RawInspectionResult> raw;            // of a raw survey file
    std::vector<Check> checks;                         // none when the file could not be read

    const std::string& error() const { return sounding ? sounding->error : raw->error; }
    bool readable() const { return error().empty(); }
};

// The sounding file and the raw survey file of one export, compared epoch by epoch.
struct PairComparison {
    std::string soundingPath;
    std::string rawPath;
    EpochAlignmentResult result;
    std::vector<Check> checks;  // none when the two could not be read side by side
};

// What the inspection comes to; a file that cannot be read outweighs a failed check.
enum class Verdict { Passed, CheckFailed, CannotRead };

struct InspectionReport {
    std::vector<FileReport> files;        // in the order given
    std::vector<PairComparison> exports;  // of the readable files that make up one export
    Verdict verdict = Verdict::Passed;
    std::int64_t warnings = 0;  // checks that passed with a warning
};

// Reads and checks every file, then the two files of every export among them: a sounding file
// and a raw survey file of the same name, or else the only one of each that was given.
InspectionReport InspectFiles(const std::vector<FileToInspect>& files);

}  // namespace ostrel::inspect
