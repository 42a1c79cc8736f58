#include "export/export_command.h"

#include <algorithm>
#include <cstdio>

#include "export/catalog.h"
#include "export/pair_conversion.h"
#include "files/output_file.h"
#include "files/paths.h"
#include "files/run_files.h"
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
    void countMismatch(const PairCounts& counts) override { shown_.countMismatch(counts); }

    std::optional<std::string> last() const { return set_ ? std::optional(last_) : std::nullopt; }

private:
    ExportProgress& shown_;
    std::string last_;
    bool set_ = false;
};

// A pair whose conversions count different epochs is shown in the count mismatch box.
void CompareCounts(const PairCounts& counts, StatusLine& status, ExportReport& report) {
    report.comparedPairs.push_back(counts);
    if (counts.disagree()) status.countMismatch(counts);
}

ExportReport Ended(ExportReport::Outcome outcome, const StatusLine& status, ExportReport report = {}) {
    report.outcome = outcome;
    report.status = status.last();
    return report;
}

ExportReport Failed(StatusLine& status, std::string_view message) {
    status.status(message);
    return Ended(ExportReport::Outcome::Failed, status);
}

ExportReport InvalidSetting(SettingError error, const StatusLine& status) {
    ExportReport report;
    report.settingError = std::move(error.text);
    report.invalidSetting = error.setting;
    return Ended(ExportReport::Outcome::InvalidSetting, status, std::move(report));
}

// The base of the output files of pair number pair.
std::string PairBase(const std::string& folder, const std::string& outputName, std::int64_t pair) {
    return JoinPath(folder, outputName + std::string(DecimalText(pair).view()));
}

// How many pairs a catalog run adds to its files between two looks at the stop request.
constexpr std::int64_t kPairsBetweenStopChecks = 4096;

// Adds every file a catalog run reads (both catalogs and the files of every pair they list) and
// writes (the export list and the outputs of every pair) to files, before the first is written;
// false when the user asked to stop meanwhile.
bool AddCatalogRunFiles(const ExportRequest& request, const std::string& folder, Catalog& positions, Catalog& depths,
                        const ExportProgress& progress, RunFiles& files) {
    files.addInput(request.positionInput);
    files.addInput(request.depthInput);
    files.reserveOutputs(1 + 2 * std::min(positions.size(), depths.size()));
    files.addOutput(JoinPath(folder, request.outputName + ".log"));
    std::string_view position, depth, previousPosition, previousDepth;
    for (std::int64_t pair = 1; positions.next(position) && depths.next(depth); ++pair) {
        if (pair % kPairsBetweenStopChecks == 0 && progress.stopRequested()) return false;
        // A name listed again on the next line is the same input; looking it up again costs time.
        if (pair == 1 || position != previousPosition) files.addInput(JoinPath(folder, position));
        if (pair == 1 || depth != previousDepth) files.addInput(JoinPath(folder, depth));
        previousPosition = position;
        previousDepth = depth;
        const PairPaths outputs = PairOf({}, {}, PairBase(folder, request.outputName, pair));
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

// The export list is put in place when the run put at least one pair in place; a run that put
// none leaves the previous list as it was.
bool EndExportList(OutputFile& exportList, const std::string& path, ExportReport& report) {
    if (report.writtenFiles.empty()) {
        exportList.discard();
        return true;
    }
    if (!exportList.commit()) return false;
    report.writtenFiles.push_back(path);
    return true;
}

}  // namespace

std::string CountMismatchText(const PairCounts& counts) {
    char text[64];
    std::snprintf(text, sizeof text, message::kCountMismatchText, static_cast<int>(counts.position),
                  static_cast<int>(counts.depth));
    return text;
}

bool ExportReport::countMismatch() const {
    return std::any_of(comparedPairs.begin(), comparedPairs.end(), [](const PairCounts& c) { return c.disagree(); });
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
    return Failed(status, message::kInputDataFormatError);
}

ExportReport ExportSinglePair(const ExportRequest& request, ExportProgress& progress) {
    StatusLine status(progress);
    SettingError settingError;
    const std::optional<sounding::RecordSettings> values = ReadRecordSettings(request.settings, settingError);
    if (!values) return InvalidSetting(std::move(settingError), status);

    const PairPaths paths = PairOf(request.positionInput, request.depthInput,
                                   JoinPath(DirectoryPart(request.positionInput), request.outputName));
    RunFiles files;
    files.addInput(paths.position);
    files.addInput(paths.depth);
    files.addOutput(paths.raw);
    files.addOutput(paths.sounding);

    ExportReport report;
    const PairJob job{*values, request.settings.scalesFromPositionFile, files, status};
    const PairOutcome outcome = ConvertPair(paths, job, report.lastCounts);
    if (outcome == PairOutcome::Converted) report.writtenFiles = {paths.sounding, paths.raw};
    if (outcome == PairOutcome::Stopped) return Stopped(status, std::move(report));
    if (outcome == PairOutcome::Converted) status.status(message::kDone);
    CompareCounts(report.lastCounts, status, report);
    return Ended(outcome == PairOutcome::Converted ? ExportReport::Outcome::Done : ExportReport::Outcome::Failed,
                 status, std::move(report));
}

ExportReport ExportCatalogs(const ExportRequest& request, ExportProgress& progress) {
    StatusLine status(progress);
    Catalog positions;
    if (!positions.read(request.positionInput)) return Failed(status, message::kInputPositionLogError);
    if (status.stopRequested()) return Stopped(status);
    Catalog depths;
    if (!depths.read(request.depthInput)) return Failed(status, message::kInputDepthLogError);
    if (status.stopRequested()) return Stopped(status);

    // Names in both catalogs are relative to the position catalog's folder.
    const std::string folder = DirectoryPart(request.positionInput);
    RunFiles files;
    if (!AddCatalogRunFiles(request, folder, positions, depths, status, files)) return Stopped(status);
    const std::string exportListPath = JoinPath(folder, request.outputName + ".log");
    OutputFile exportList;
    if (!files.createOutput(exportList, exportListPath)) {
        return Failed(status, message::kOutputLogError);
    }

    ExportReport report;
    // Read when the first pair is converted, as the dialog always has: an empty catalog never
    // reads them.
    std::optional<sounding::RecordSettings> values;
    std::string_view position, depth;
    for (std::int64_t pair = 1;; ++pair) {
        report.lastCounts = {};
        if (status.stopRequested()) {
            EndExportList(exportList, exportListPath, report);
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
            EndExportList(exportList, exportListPath, report);
            return InvalidSetting(std::move(settingError), status);
        }
        const PairPaths paths =
            PairOf(JoinPath(folder, position), JoinPath(folder, depth), PairBase(folder, request.outputName, pair));
        const PairJob job{*values, request.settings.scalesFromPositionFile, files, status};
        const PairOutcome outcome = ConvertPair(paths, job, report.lastCounts);
        if (outcome != PairOutcome::Converted) EndExportList(exportList, exportListPath, report);
        switch (outcome) {
            case PairOutcome::DepthFailed:
                status.status(FailedPairStatus(message::kCreateBinFileError, paths.depth));
                return Ended(ExportReport::Outcome::Failed, status, std::move(report));
            case PairOutcome::PositionFailed:
                status.status(FailedPairStatus(message::kCreateRawFileError, paths.position));
                return Ended(ExportReport::Outcome::Failed, status, std::move(report));
            case PairOutcome::Stopped: return Stopped(status, std::move(report));
            case PairOutcome::Converted: break;
        }
        report.writtenFiles.push_back(paths.sounding);
        report.writtenFiles.push_back(paths.raw);
        status.status(DecimalText(pair));
        exportList.write(NamePart(paths.raw) + "\r\n");
        if (exportList.failed()) {
            exportList.discard();
            status.status(message::kOutputLogError);
            return Ended(ExportReport::Outcome::Failed, status, std::move(report));
        }
        CompareCounts(report.lastCounts, status, report);
    }
    if (!EndExportList(exportList, exportListPath, report)) {
        status.status(message::kOutputLogError);
        return Ended(ExportReport::Outcome::Failed, status, std::move(report));
    }
    status.status(message::kDone);
    return Ended(ExportReport::Outcome::Done, status, std::move(report));
}

}  // namespace ostrel
