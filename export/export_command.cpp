#include "export/export_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>

#include "conversion/failure_detail.h"
#include "export/catalog.h"
#include "export/mistaken_input.h"
#include "export/pair_conversion.h"
#include "export/run_record.h"
#include "files/file_system.h"
#include "files/output_file.h"
#include "files/output_lock.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "pairing/day_plan.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace ostrel {

namespace {

// The status line of one export: every text goes on to the progress shown, and the last one is
// kept for the report.
class StatusLine : public ExportProgress {
public:
    explicit StatusLine(ExportProgress& shown) : shown_(shown) {}

    void status(std::string_view text) override {
        last_.assign(text);
        set_ = true;
        shown_.status(text);
    }
    bool stopRequested() const override { return shown_.stopRequested(); }
    void inputRead(std::string_view file, std::int64_t bytes, std::int64_t size) override {
        shown_.inputRead(file, bytes, size);
    }
    void countMismatch(const PairCounts& counts, std::string_view pair) override { shown_.countMismatch(counts, pair); }
    void dayPlanned(const DayPlan& plan) override { shown_.dayPlanned(plan); }
    void pairStarted(std::string_view line, std::string_view position, std::string_view depth) override {
        shown_.pairStarted(line, position, depth);
    }
    void pairEnded(const PairRecord& pair) override { shown_.pairEnded(pair); }
    int stopSignal() const override { return shown_.stopSignal(); }

    std::optional<std::string> last() const { return set_ ? std::optional(last_) : std::nullopt; }

private:
    ExportProgress& shown_;
    std::string last_;
    bool set_ = false;
};

// A pair whose conversions count different epochs is shown in the count mismatch box, with the
// line that names the pair of a catalog run.
void CompareCounts(const PairCounts& counts, std::string_view pair, StatusLine& status, ExportReport& report) {
    if (!counts.disagree()) return;
    ++report.mismatchedPairs;
    status.countMismatch(counts, pair);
}

// A converted pair whose epoch times differ from its position file's is warned of: its files
// most likely come from two different runs.
void CompareEpochTimes(const EpochTimeComparison& times, std::string_view pair, ExportReport& report,
                       PairRecord& record) {
    if (times.differing() == 0) return;
    const Fixed3Text first(static_cast<double>(times.firstSounding() - times.firstRaw()) / 1000);
    const Fixed3Text largest(static_cast<double>(times.largestDifference()) / 1000);
    std::string warning = pair.empty() ? std::string() : std::string(pair) + ": ";
    warning += Formatted(message::kEpochTimesDiffer, static_cast<long long>(times.differing()),
                         static_cast<long long>(times.compared()), static_cast<long long>(times.firstEpoch()),
                         std::string(first.view()).c_str(), std::string(largest.view()).c_str());
    record.warnings.push_back(warning);
    report.warnings.push_back(std::move(warning));
}

// How a pair ended, as its record gives it; status is that pair's own status text.
PairRecord PairRecordOf(const PairPaths& paths, const PairResult& result, std::string_view status) {
    PairRecord record;
    record.line = NamePart(paths.raw.substr(0, paths.raw.size() - 4));
    record.position = paths.position;
    record.depth = paths.depth;
    record.raw = paths.raw;
    record.sounding = paths.sounding;
    record.placed = !result.placed.empty();
    record.status = status;
    record.detail = result.detail;
    record.counts = result.counts;
    // A pair that failed wrote no epochs, whatever it compared before it failed.
    record.epochs = record.placed ? result.epochTimes.compared() : 0;
    if (record.epochs > 0) {
        record.firstTime = result.epochTimes.firstRawTime();
        record.lastTime = result.epochTimes.lastRawTime();
    }
    return record;
}

// A pair has ended: it goes to the front end and into the run's record, and is kept by neither.
void PairEnded(const PairRecord& pair, StatusLine& status, RunRecord& record) {
    status.pairEnded(pair);
    record.pair(pair);
}

// The status text a pair ended with: "Done", or what its failed conversion set.
std::string PairStatus(PairOutcome outcome, const StatusLine& status) {
    if (outcome == PairOutcome::Converted) return std::string(message::kDone);
    if (outcome == PairOutcome::Stopped) return std::string(message::kExportStopped);
    return status.last().value_or(std::string());
}

// A converted pair some of whose position lines had no scale to read, while the scales come from
// the position file, is warned of: its soundings hold 0 m scales there, which an import would take
// as they are.
void WarnOfMissingScales(const MissingScales& missing, std::string_view positionPath, std::string_view pair,
                         ExportReport& report, PairRecord& record) {
    if (missing.lines == 0) return;
    std::string warning(message::kScaleFieldMissing);
    if (!pair.empty()) warning += std::string(pair) + ": ";
    warning += FileDetail(message::kPositionFileName, positionPath,
                          Formatted(message::kScaleFieldMissingLines, static_cast<long long>(missing.lines),
                                    missing.lines == 1 ? "line" : "lines", static_cast<long long>(missing.firstLine)));
    record.warnings.push_back(warning);
    report.warnings.push_back(std::move(warning));
}

// "pair 2: a_pos.csv and a_dpt.csv", the catalog lines of pair number pair.
std::string PairLine(std::int64_t pair, std::string_view position, std::string_view depth) {
    return Formatted(message::kPairLine, static_cast<long long>(pair), std::string(position).c_str(),
                     std::string(depth).c_str());
}

ExportReport Ended(ExportReport::Outcome outcome, const StatusLine& status, ExportReport report = {}) {
    report.outcome = outcome;
    report.status = status.last();
    return report;
}

ExportReport Failed(StatusLine& status, std::string_view message, std::string detail, ExportReport report = {}) {
    status.status(message);
    report.detail = std::move(detail);
    return Ended(ExportReport::Outcome::Failed, status, std::move(report));
}

std::string ExportListFailure(std::string_view failed, const std::string& path, const OutputFile& exportList) {
    return SystemDetail(failed, message::kExportListName, path, exportList.error());
}

ExportReport InvalidSetting(SettingError error, const StatusLine& status) {
    ExportReport report;
    report.settingError = std::move(error.text);
    report.invalidSetting = error.setting;
    return Ended(ExportReport::Outcome::InvalidSetting, status, std::move(report));
}

// The base of the outputs named outputName: inside the output folder (that of the position input
// unless one is given), or as it is when it is absolute.
std::string OutputBase(const ExportRequest& request) {
    if (IsAbsolutePath(request.outputName)) return JoinPath({}, request.outputName);
    const std::string folder =
        request.outputFolder.empty() ? DirectoryPart(request.positionInput) : request.outputFolder;
    return JoinPath(folder, request.outputName);
}

// The base of the output files of pair number pair.
std::string PairBase(const std::string& base, std::int64_t pair) {
    const DecimalText number(pair);
    std::string pairBase;
    pairBase.reserve(base.size() + number.view().size());
    pairBase += base;
    pairBase += number.view();
    return pairBase;
}

// Makes the output folder given, when it is missing; the detail of the failure, or nothing.
std::string MakeOutputFolder(const std::string& folder) {
    if (folder.empty()) return {};
    const int error = MakeFolders(folder);
    return error == 0 && KindOfFile(folder) == FileKind::Folder
               ? std::string()
               : SystemDetail(message::kCannotCreate, message::kOutputFolderName, folder, error);
}

// The run has ended: its record ends with it, except after a setting that is not valid, which
// is a usage error that leaves no record.
ExportReport Recorded(ExportReport report, RunRecord& record, const StatusLine& status) {
    if (report.outcome == ExportReport::Outcome::InvalidSetting) {
        record.discard();
    } else {
        record.end(report, status.stopSignal());
    }
    return report;
}

// Converts the pair. Memory or threads running out (as under a limit on the process's memory)
// fail the pair as its input failing, saying which ran out; the pair's unfinished files go as the
// failure leaves the conversions. A thread is what the position conversion runs on; memory is
// taken above all by the depth conversion, whose file the failure names.
PairOutcome ConvertPairWithinLimits(const PairPaths& paths, const PairJob& job, PairResult& result) {
    const auto outOf = [&](PairOutcome outcome, std::string_view reason) {
        const bool depth = outcome == PairOutcome::DepthFailed;
        job.progress.status(depth ? message::kBinInputDataError : message::kRawInputDataError);
        result.counts = {};
        result.detail = FileDetail(depth ? message::kDepthFileName : message::kPositionFileName,
                                   depth ? paths.depth : paths.position, reason);
        return outcome;
    };
    try {
        return ConvertPair(paths, job, result);
    } catch (const std::bad_alloc&) {
        return outOf(PairOutcome::DepthFailed, message::kMemoryRanOut);
    } catch (const std::system_error&) {
        return outOf(PairOutcome::PositionFailed, message::kNoThreadLeft);
    }
}

// How many pairs a catalog run adds to its files between two looks at the stop request.
constexpr std::int64_t kPairsBetweenStopChecks = 4096;

// Adds every file a catalog run reads (both catalogs and the files of every pair they list) and
// writes (the export list and the outputs of every pair) to files, before the first is written;
// false when the user asked to stop meanwhile.
bool AddCatalogRunFiles(const ExportRequest& request, const std::string& folder, const std::string& base,
                        Catalog& positions, Catalog& depths, const ExportProgress& progress, RunFiles& files) {
    files.addInput(request.positionInput);
    files.addInput(request.depthInput);
    files.reserveOutputs(2 + 2 * std::min(positions.size(), depths.size()));
    files.addOutput(base + ".log");
    if (!request.recordPath.empty()) files.addOutput(request.recordPath);
    std::string_view position, depth, previousPosition, previousDepth;
    for (std::int64_t pair = 1; positions.next(position) && depths.next(depth); ++pair) {
        if (pair % kPairsBetweenStopChecks == 0 && progress.stopRequested()) return false;
        // A name listed again on the next line is the same input; looking it up again costs time.
        if (pair == 1 || position != previousPosition) files.addInput(ListedPath(folder, position));
        if (pair == 1 || depth != previousDepth) files.addInput(ListedPath(folder, depth));
        previousPosition = position;
        previousDepth = depth;
        const PairPaths outputs = PairOf({}, {}, PairBase(base, pair));
        files.addOutput(outputs.raw);
        files.addOutput(outputs.sounding);
    }
    positions.rewind();
    depths.rewind();
    return true;
}

ExportReport Stopped(StatusLine& status, ExportReport report = {}) {
    status.status(message::kExportStopped);
    return Ended(ExportReport::Outcome::Stopped, status, std::move(report));
}

// The status line of a failed pair of a catalog: the message, then the input that failed.
std::string FailedPairStatus(std::string_view message, std::string_view input) {
    return std::string(message) + NameWithControlBytesEscaped(input);
}

// One catalog ended before the other: the pairs both list were converted, the rest is named.
std::string UnequalCatalogsWarning(bool positionLonger, std::int64_t firstLineLeftOut, std::string_view name) {
    return std::string(positionLonger ? message::kPositionCatalogLonger : message::kDepthCatalogLonger) +
           std::string(DecimalText(firstLineLeftOut).view()) + ": " + NameWithControlBytesEscaped(name);
}

// Takes the lock of the export list for the whole run, so that no other export writes it meanwhile,
// and starts the list; where and why it cannot be, or nothing.
std::optional<std::string> StartExportList(const std::string& path, const RunFiles& files, OutputLock& lock,
                                           OutputFile& exportList) {
    if (std::optional<std::string> held = LockExportList(path, lock)) return held;
    if (!files.createOutput(exportList, path)) {
        return CreateFailureDetail(message::kExportListName, path, files, exportList);
    }
    return std::nullopt;
}

// The export list is put in place when the run put at least one pair in place; a run that put
// none leaves the previous list as it was.
bool EndExportList(OutputFile& exportList, const std::string& path, bool pairsPlaced, ExportReport& report) {
    if (!pairsPlaced) {
        exportList.discard();
        return true;
    }
    if (!exportList.commit()) return false;
    report.writtenFiles.push_back(path);
    report.exportList = path;
    return true;
}

}  // namespace

std::string CountMismatchText(const PairCounts& counts) {
    char text[64];
    std::snprintf(text, sizeof text, message::kCountMismatchText, static_cast<int>(counts.position),
                  static_cast<int>(counts.depth));
    return text;
}

int ExitCodeOf(const ExportReport& report, int stopSignal) {
    switch (report.outcome) {
        case ExportReport::Outcome::Done: return report.warned() ? exit_code::kDoneWithWarning : exit_code::kDone;
        case ExportReport::Outcome::InvalidSetting: return exit_code::kUsageError;
        case ExportReport::Outcome::Stopped: return exit_code::kStoppedBySignal + stopSignal;
        case ExportReport::Outcome::Failed: break;
    }
    return exit_code::kFailed;
}

ExportReport Export(const ExportRequest& request, ExportProgress& progress) {
    const std::string positionExtension = ExtensionOf(request.positionInput);
    const std::string depthExtension = ExtensionOf(request.depthInput);
    if (EqualsIgnoringCase(positionExtension, ".log") && EqualsIgnoringCase(depthExtension, ".log")) {
        return ExportCatalogs(request, progress);
    }
    if (EqualsIgnoringCase(positionExtension, ".csv") && EqualsIgnoringCase(depthExtension, ".csv")) {
        return ExportSinglePair(request, progress);
    }
    StatusLine status(progress);
    std::string detail = Formatted(message::kNotTwoKinds, request.positionInput.c_str(), request.depthInput.c_str());
    AddMistakenInputNote(detail, request.positionInput, SurveyFileKind::Position);
    AddMistakenInputNote(detail, request.depthInput, SurveyFileKind::Depth);
    return Failed(status, message::kInputDataFormatError, std::move(detail));
}

namespace {

ExportReport ConvertSinglePair(const ExportRequest& request, StatusLine& status, RunRecord& record) {
    SettingError settingError;
    const std::optional<sounding::RecordSettings> values = ReadRecordSettings(request.settings, settingError);
    if (!values) return InvalidSetting(std::move(settingError), status);

    const PairPaths paths = PairOf(request.positionInput, request.depthInput, OutputBase(request));
    RunFiles files;
    files.addInput(paths.position);
    files.addInput(paths.depth);
    files.addOutput(paths.raw);
    files.addOutput(paths.sounding);
    if (!request.recordPath.empty()) files.addOutput(request.recordPath);
    std::string detail = MakeOutputFolder(request.outputFolder);
    if (!detail.empty()) return Failed(status, message::kBinOutputDataError, std::move(detail));
    if (!record.start(request.recordPath, files, detail)) {
        return Failed(status, message::kOutputReportError, std::move(detail));
    }
    record.begin("pair", request);

    ExportReport report;
    const PairJob job{*values, request.settings.scalesFromPositionFile, files, status};
    PairResult pair;
    const PairOutcome outcome = ConvertPairWithinLimits(paths, job, pair);
    PairRecord ended = PairRecordOf(paths, pair, PairStatus(outcome, status));
    report.lastCounts = pair.counts;
    report.writtenFiles = std::move(pair.placed);
    if (outcome == PairOutcome::Stopped) {
        PairEnded(ended, status, record);
        return Stopped(status, std::move(report));
    }
    if (outcome == PairOutcome::Converted) {
        status.status(message::kDone);
        CompareEpochTimes(pair.epochTimes, {}, report, ended);
        WarnOfMissingScales(pair.missingScales, paths.position, {}, report, ended);
    }
    report.detail = std::move(pair.detail);
    PairEnded(ended, status, record);
    CompareCounts(report.lastCounts, {}, status, report);
    return Ended(outcome == PairOutcome::Converted ? ExportReport::Outcome::Done : ExportReport::Outcome::Failed,
                 status, std::move(report));
}

ExportReport ConvertCatalogs(const ExportRequest& request, StatusLine& status, RunRecord& record) {
    Catalog positions;
    if (!positions.read(request.positionInput)) {
        return Failed(status, message::kInputPositionLogError,
                      positions.failure(message::kPositionCatalogName, request.positionInput));
    }
    if (status.stopRequested()) return Stopped(status);
    Catalog depths;
    if (!depths.read(request.depthInput)) {
        return Failed(status, message::kInputDepthLogError,
                      depths.failure(message::kDepthCatalogName, request.depthInput));
    }
    if (status.stopRequested()) return Stopped(status);

    // Names in both catalogs are relative to the position catalog's folder.
    const std::string folder = DirectoryPart(request.positionInput);
    const std::string base = OutputBase(request);
    RunFiles files;
    if (!AddCatalogRunFiles(request, folder, base, positions, depths, status, files)) return Stopped(status);
    std::string detail = MakeOutputFolder(request.outputFolder);
    if (!detail.empty()) return Failed(status, message::kOutputLogError, std::move(detail));
    if (!record.start(request.recordPath, files, detail)) {
        return Failed(status, message::kOutputReportError, std::move(detail));
    }
    record.begin("catalogs", request);
    const std::string exportListPath = base + ".log";
    OutputLock exportListLock;
    OutputFile exportList;
    if (std::optional<std::string> failure = StartExportList(exportListPath, files, exportListLock, exportList)) {
        return Failed(status, message::kOutputLogError, std::move(*failure));
    }

    ExportReport report;
    bool pairsPlaced = false;
    // Read when the first pair is converted, as the dialog always has: an empty catalog never
    // reads them.
    std::optional<sounding::RecordSettings> values;
    std::string_view position, depth;
    for (std::int64_t pair = 1;; ++pair) {
        report.lastCounts = {};
        if (status.stopRequested()) {
            EndExportList(exportList, exportListPath, pairsPlaced, report);
            return Stopped(status, std::move(report));
        }
        const bool positionListed = positions.next(position);
        const bool depthListed = depths.next(depth);
        if (!positionListed || !depthListed) {
            if (positionListed || depthListed) {
                report.warnings.push_back(
                    UnequalCatalogsWarning(positionListed, pair, positionListed ? position : depth));
            }
            break;
        }
        SettingError settingError;
        if (!values) values = ReadRecordSettings(request.settings, settingError);
        if (!values) {
            EndExportList(exportList, exportListPath, pairsPlaced, report);
            return InvalidSetting(std::move(settingError), status);
        }
        const PairPaths paths = PairOf(ListedPath(folder, position), ListedPath(folder, depth), PairBase(base, pair));
        status.pairStarted(Formatted(message::kPairName, static_cast<long long>(pair)), position, depth);
        const PairJob job{*values, request.settings.scalesFromPositionFile, files, status};
        PairResult converted;
        const PairOutcome outcome = ConvertPairWithinLimits(paths, job, converted);
        PairRecord ended = PairRecordOf(paths, converted, PairStatus(outcome, status));
        report.lastCounts = converted.counts;
        pairsPlaced = pairsPlaced || !converted.placed.empty();
        if (outcome != PairOutcome::Converted) {
            PairEnded(ended, status, record);
            EndExportList(exportList, exportListPath, pairsPlaced, report);
        }
        const std::string pairLine = PairLine(pair, position, depth);
        switch (outcome) {
            case PairOutcome::DepthFailed:
                return Failed(status, FailedPairStatus(message::kCreateBinFileError, paths.depth),
                              pairLine + ": " + converted.detail, std::move(report));
            case PairOutcome::PositionFailed:
                return Failed(status, FailedPairStatus(message::kCreateRawFileError, paths.position),
                              pairLine + ": " + converted.detail, std::move(report));
            case PairOutcome::Stopped: return Stopped(status, std::move(report));
            case PairOutcome::Converted: break;
        }
        status.status(DecimalText(pair));
        exportList.write(NamePart(paths.raw) + "\r\n");
        if (exportList.failed()) {
            std::string listDetail = ExportListFailure(message::kCannotWrite, exportListPath, exportList);
            exportList.discard();
            PairEnded(ended, status, record);
            return Failed(status, message::kOutputLogError, std::move(listDetail), std::move(report));
        }
        CompareEpochTimes(converted.epochTimes, pairLine, report, ended);
        WarnOfMissingScales(converted.missingScales, paths.position, pairLine, report, ended);
        PairEnded(ended, status, record);
        CompareCounts(report.lastCounts, pairLine, status, report);
    }
    if (!EndExportList(exportList, exportListPath, pairsPlaced, report)) {
        return Failed(status, message::kOutputLogError,
                      ExportListFailure(message::kCannotPutInPlace, exportListPath, exportList), std::move(report));
    }
    status.status(message::kDone);
    return Ended(ExportReport::Outcome::Done, status, std::move(report));
}

}  // namespace

ExportReport ExportSinglePair(const ExportRequest& request, ExportProgress& progress) {
    StatusLine status(progress);
    RunRecord record;
    return Recorded(ConvertSinglePair(request, status, record), record, status);
}

ExportReport ExportCatalogs(const ExportRequest& request, ExportProgress& progress) {
    StatusLine status(progress);
    RunRecord record;
    return Recorded(ConvertCatalogs(request, status, record), record, status);
}

namespace {

// The name of a survey folder as written, or for "." and the like its real name.
std::string FolderName(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(FsPath(folder), error).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return Utf8Path(path.filename());
}

// The first of the names that is no line of the plan, or nothing.
std::optional<std::string> UnknownLine(const DayPlan& plan, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto named = [&](const PlannedLine& line) { return line.line == name; };
        if (std::none_of(plan.lines.begin(), plan.lines.end(), named)) return name;
    }
    return std::nullopt;
}

// The run converts this line: every line, or only those named.
bool Converts(const FolderRequest& request, const PlannedLine& line) {
    return request.lines.empty() ||
           std::find(request.lines.begin(), request.lines.end(), line.line) != request.lines.end();
}

// The base of a line's outputs: its name in its position file's subfolder below the output folder.
std::string LineBase(const std::string& outputFolder, const PlannedLine& line) {
    return JoinPath(JoinPath(outputFolder, line.subfolder), line.line);
}

// Adds every file a folder run reads and writes to files, and refuses, before anything is
// written, two lines whose outputs share a name and any output that names an input; the detail of
// the first refused, or nothing.
std::string AddFolderRunFiles(const DayPlan& plan, const std::string& outputFolder, const std::string& exportList,
                              const std::string& recordPath, RunFiles& files) {
    std::map<std::string, const PlannedLine*> writers;
    files.addOutput(exportList);
    if (!recordPath.empty()) files.addOutput(recordPath);
    for (const PlannedLine& line : plan.lines) {
        files.addInput(line.position);
        files.addInput(line.depth);
        const PairPaths outputs = PairOf({}, {}, LineBase(outputFolder, line));
        for (const std::string& output : {outputs.raw, outputs.sounding}) {
            const auto [writer, added] = writers.emplace(WithAsciiLowerCase(output), &line);
            if (!added) {
                return Formatted(message::kSameOutput, writer->second->line.c_str(), line.line.c_str(), output.c_str());
            }
            files.addOutput(output);
        }
    }
    for (const auto& [output, line] : writers) {
        const PairPaths outputs = PairOf({}, {}, LineBase(outputFolder, *line));
        for (const auto& [path, name] : {std::pair{outputs.sounding, message::kSoundingFileName},
                                         std::pair{outputs.raw, message::kRawSurveyFileName}}) {
            if (!files.mayWrite(path)) return line->line + ": " + FileDetail(name, path, message::kNamesAnInput);
        }
    }
    return {};
}

// An existing file of the export list's name is replaced only when it is an export list: every
// line names a .raw file. The detail of a refusal, or nothing.
std::string RefuseOtherThanExportList(const std::string& path) {
    if (KindOfFile(path) != FileKind::Regular) return {};
    Catalog list;
    if (!list.read(path)) return FileDetail(message::kExportListName, path, message::kNotAnExportListAtAll);
    std::string_view name;
    for (std::int64_t line = 1; list.next(name); ++line) {
        if (!EqualsIgnoringCase(ExtensionOf(name), ".raw")) {
            return FileDetail(message::kExportListName, path,
                              Formatted(message::kNotAnExportList, static_cast<long long>(line)));
        }
    }
    return {};
}

// How far a folder run got, for its summary.
struct LineTally {
    std::int64_t lines = 0;
    std::int64_t done = 0;
    std::int64_t failed = 0;
    std::int64_t leftOut = 0;
};

// "14 lines: 13 Done, 1 failed; 2 files left out", or for a plan "14 lines planned; ...".
std::string Summary(const LineTally& tally, bool planOnly) {
    const auto plural = [](std::int64_t n) { return n == 1 ? "" : "s"; };
    std::string text = Formatted(message::kLineCount, static_cast<long long>(tally.lines), plural(tally.lines));
    if (planOnly) {
        text += message::kPlanned;
    } else {
        text += Formatted(message::kDoneCount, static_cast<long long>(tally.done));
        if (tally.failed > 0) text += Formatted(message::kFailedCount, static_cast<long long>(tally.failed));
        const std::int64_t notConverted = tally.lines - tally.done - tally.failed;
        if (notConverted > 0) text += Formatted(message::kNotConvertedCount, static_cast<long long>(notConverted));
    }
    if (tally.leftOut > 0) {
        text += Formatted(message::kLeftOutCount, static_cast<long long>(tally.leftOut), plural(tally.leftOut));
    }
    return text;
}

// A folder run's end: the summary is its status line.
ExportReport Summed(ExportReport::Outcome outcome, const LineTally& tally, bool planOnly, StatusLine& status,
                    ExportReport report) {
    report.summary = Summary(tally, planOnly);
    report.leftOutFiles = tally.leftOut;
    status.status(report.summary);
    return Ended(outcome, status, std::move(report));
}

ExportReport ConvertFolder(const FolderRequest& request, StatusLine& status, RunRecord& record) {
    SettingError settingError;
    const std::optional<sounding::RecordSettings> values = ReadRecordSettings(request.settings, settingError);
    if (!values) return InvalidSetting(std::move(settingError), status);
    DayPlanning planning = PlanSurveyDay({request.folder, request.recursive}, status);
    if (planning.stopped) return Stopped(status);
    if (!planning.failure.empty()) return Failed(status, message::kInputFolderError, std::move(planning.failure));
    const DayPlan& plan = planning.plan;
    if (const std::optional<std::string> unknown = UnknownLine(plan, request.lines)) {
        return Failed(status, message::kInputFolderError,
                      Formatted(message::kNoSuchLine, unknown->c_str(), request.folder.c_str()));
    }
    const auto converted = [&](const PlannedLine& line) { return Converts(request, line); };
    LineTally tally{std::count_if(plan.lines.begin(), plan.lines.end(), converted), 0, 0,
                    static_cast<std::int64_t>(plan.leftOut.size())};

    const std::string outputFolder = request.outputFolder.empty() ? request.folder : request.outputFolder;
    const std::string exportListPath = JoinPath(outputFolder, FolderName(request.folder) + ".log");
    RunFiles files;
    std::string detail = AddFolderRunFiles(plan, outputFolder, exportListPath, request.recordPath, files);
    if (!detail.empty()) return Failed(status, message::kBinOutputDataError, std::move(detail));
    detail = RefuseOtherThanExportList(exportListPath);
    if (!detail.empty()) return Failed(status, message::kOutputLogError, std::move(detail));
    // A plan writes nothing but its report.
    if (!request.dryRun) detail = MakeOutputFolder(request.outputFolder);
    if (!detail.empty()) return Failed(status, message::kOutputLogError, std::move(detail));
    if (!record.start(request.recordPath, files, detail)) {
        return Failed(status, message::kOutputReportError, std::move(detail));
    }
    record.begin(request, outputFolder, plan);
    status.dayPlanned(plan);
    if (plan.lines.empty()) {
        ExportReport report;
        report.detail = Formatted(message::kNoLinePairs, request.folder.c_str());
        return Summed(ExportReport::Outcome::Failed, tally, request.dryRun, status, std::move(report));
    }
    if (request.dryRun) return Summed(ExportReport::Outcome::Done, tally, true, status, {});

    OutputLock exportListLock;
    OutputFile exportList;
    if (std::optional<std::string> failure = StartExportList(exportListPath, files, exportListLock, exportList)) {
        return Failed(status, message::kOutputLogError, std::move(*failure));
    }
    ExportReport report;
    for (const PlannedLine& line : plan.lines) {
        if (status.stopRequested()) break;
        const PairPaths paths = PairOf(line.position, line.depth, LineBase(outputFolder, line));
        const std::string listed = JoinPath(line.subfolder, NamePart(paths.raw)) + "\r\n";
        // A line not converted again keeps its place in the list while its raw survey file is there.
        if (!Converts(request, line)) {
            if (KindOfFile(paths.raw) == FileKind::Regular) exportList.write(listed);
            continue;
        }
        status.pairStarted(line.line, line.position, line.depth);
        PairResult result;
        PairOutcome outcome = PairOutcome::DepthFailed;
        detail = MakeOutputFolder(DirectoryPart(paths.raw));
        if (detail.empty()) {
            const PairJob job{*values, request.settings.scalesFromPositionFile, files, status};
            outcome = ConvertPairWithinLimits(paths, job, result);
        } else {
            status.status(message::kBinOutputDataError);
            result.detail = std::move(detail);
        }
        PairRecord ended = PairRecordOf(paths, result, PairStatus(outcome, status));
        if (outcome == PairOutcome::Stopped) {
            PairEnded(ended, status, record);
            break;
        }
        report.lastCounts = result.counts;
        if (outcome == PairOutcome::Converted) {
            ++tally.done;
            exportList.write(listed);
            CompareEpochTimes(result.epochTimes, line.line, report, ended);
            WarnOfMissingScales(result.missingScales, paths.position, line.line, report, ended);
        } else {
            ++tally.failed;
        }
        PairEnded(ended, status, record);
        CompareCounts(result.counts, line.line, status, report);
    }
    if (!EndExportList(exportList, exportListPath, tally.done > 0, report)) {
        report.detail = ExportListFailure(message::kCannotPutInPlace, exportListPath, exportList);
        return Summed(ExportReport::Outcome::Failed, tally, false, status, std::move(report));
    }
    if (status.stopRequested()) {
        report.summary = Summary(tally, false);
        return Stopped(status, std::move(report));
    }
    return Summed(tally.failed > 0 ? ExportReport::Outcome::Failed : ExportReport::Outcome::Done, tally, false,
                  status, std::move(report));
}

}  // namespace

ExportReport ExportFolder(const FolderRequest& request, ExportProgress& progress) {
    StatusLine status(progress);
    RunRecord record;
    return Recorded(ConvertFolder(request, status, record), record, status);
}

}  // namespace ostrel
