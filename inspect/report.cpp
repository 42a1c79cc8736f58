/*
 * Builds one report from a list of files: each file is read and checked by itself, then files that
 * belong to one export are compared, and last the verdict and the warning count are drawn from the
 * checks gathered. InspectFiles completes the list of file reports before it pairs them, because
 * the pairs point into that list and adding to it later could leave the pointers dangling. Two
 * files are compared only when both could be read, and the comparison works from their paths, not
 * from the inspections already made.
 */
#include "inspect/report.h"

#include <utility>

#include "files/paths.h"

namespace ostrel::inspect {

namespace {

// The view points into the path passed in and is valid only as long as that text. The folder stays
// in it, so files of the same name in different folders do not match.
std::string_view WithoutExtension(std::string_view path) {
    return path.substr(0, path.size() - ExtensionOf(path).size());
}

// Sets exactly one of sounding and raw. FileReport::error() relies on this, as it reads raw
// whenever sounding is empty.
FileReport InspectFile(const FileToInspect& file) {
    FileReport report;
    report.path = file.path;
    report.kind = file.kind;
    if (report.kind == ExportedFileKind::Sounding) {
        report.sounding = InspectSoundingFile(file.path);
        if (report.sounding->ok()) report.checks = SoundingChecks(report.sounding->inspection);
    } else {
        report.raw = InspectRawSurveyFile(file.path);
        if (report.raw->ok()) report.checks = RawChecks(report.raw->inspection);
    }
    return report;
}

std::vector<std::pair<const FileReport*, const FileReport*>> ExportPairs(const std::vector<FileReport>& files) {
    std::vector<const FileReport*> soundings, raws;
    for (const FileReport& file : files) (file.kind == ExportedFileKind::Sounding ? soundings : raws).push_back(&file);
    std::vector<std::pair<const FileReport*, const FileReport*>> pairs;
    // With one file of each kind the names do not matter. Otherwise the paths must be equal up to
    // the extension, including case: a.bin, b.bin and a.raw give the single pair a.bin with a.raw,
    // and b.bin stays alone.
    if (soundings.size() == 1 && raws.size() == 1) {
        pairs.emplace_back(soundings.front(), raws.front());
        return pairs;
    }
    for (const FileReport* sounding : soundings) {
        for (const FileReport* raw : raws) {
            if (WithoutExtension(sounding->path) == WithoutExtension(raw->path)) pairs.emplace_back(sounding, raw);
        }
    }
    return pairs;
}

PairComparison InspectExport(const FileReport& sounding, const FileReport& raw) {
    PairComparison report{sounding.path, raw.path, AlignEpochs(sounding.path, raw.path), {}};
    if (report.result.ok()) report.checks = AlignmentChecks(report.result.alignment);
    return report;
}

Verdict VerdictOf(const std::vector<FileReport>& files, const std::vector<PairComparison>& exports) {
    bool readable = true;
    bool passed = true;
    for (const FileReport& file : files) {
        readable = readable && file.readable();
        passed = passed && AllPassed(file.checks);
    }
    for (const PairComparison& report : exports) {
        readable = readable && report.result.ok();
        passed = passed && AllPassed(report.checks);
    }
    // Tested before the checks, so one unreadable file or pair decides the verdict even when
    // others have failed checks.
    if (!readable) return Verdict::CannotRead;
    return passed ? Verdict::Passed : Verdict::CheckFailed;
}

std::int64_t WarningsOf(const std::vector<FileReport>& files, const std::vector<PairComparison>& exports) {
    std::int64_t warnings = 0;
    for (const FileReport& file : files) warnings += WarningCount(file.checks);
    for (const PairComparison& report : exports) warnings += WarningCount(report.checks);
    return warnings;
}

}  // namespace

std::optional<ExportedFileKind> KindOf(std::string_view path) {
    const std::string extension = ExtensionOf(path);
    if (EqualsIgnoringCase(extension, ".bin")) return ExportedFileKind::Sounding;
    if (EqualsIgnoringCase(extension, ".raw")) return ExportedFileKind::Raw;
    return std::nullopt;
}

InspectionReport InspectFiles(const std::vector<FileToInspect>& files) {
    InspectionReport report;
    for (const FileToInspect& file : files) report.files.push_back(InspectFile(file));
    for (const auto& [sounding, raw] : ExportPairs(report.files)) {
        if (sounding->readable() && raw->readable()) report.exports.push_back(InspectExport(*sounding, *raw));
    }
    report.verdict = VerdictOf(report.files, report.exports);
    report.warnings = WarningsOf(report.files, report.exports);
    return report;
}

}  // namespace ostrel::inspect
