#include "export/export_command.h"

#include <cstdio>

#include "export/catalog.h"
#include "files/output_file.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "text/number_text.h"

namespace ostrel {

namespace {

struct PairPaths {
    std::string position;
    std::string depth;
    std::string raw;
    std::string sounding;
};

PairPaths OutputsFor(std::string position, std::string depth, const std::string& base) {
    return {std::move(position), std::move(depth), base + ".raw", base + ".bin"};
}

enum class PairOutcome { Converted, DepthFailed, PositionFailed, InvalidSetting, Stopped };

// A pair's two output files. Both are put in place when the pair is finished, also when one of
// its conversions failed (they hold what was written before the failure); a pair that was stopped
// puts neither in place.
struct PairOutputs {
    OutputFile sounding;
    OutputFile raw;
};

// Puts the pair's files in place once both conversions have run. A file that cannot be put in
// place fails its conversion, and the raw survey file of a failed depth conversion is dropped.
PairOutcome FinishPair(Dialog& dialog, PairOutputs& outputs, bool positionConverted) {
    if (!outputs.sounding.commit()) {
        dialog.setStatus("Bin Output Data Error");
        dialog.snd_cnt = 0;
        dialog.pos_cnt = 0;
        return PairOutcome::DepthFailed;
    }
    const bool rawPlaced = outputs.raw.commit();
    if (!positionConverted) return PairOutcome::PositionFailed;
    if (!rawPlaced) {
        dialog.setStatus("Raw Output Data Error");
        dialog.pos_cnt = 0;
        return PairOutcome::PositionFailed;
    }
    return PairOutcome::Converted;
}

// The depth conversion, then (if it converted) the position conversion, with their counts stored in
// the dialog. The scales go into the sounding file only when they come from the position file.
PairOutcome ConvertPair(Dialog& dialog, const PairPaths& paths, const RunFiles& files, std::string& settingError) {
    dialog.snd_cnt = 0;
    dialog.pos_cnt = 0;
    PairOutputs outputs;
    const ConversionResult depth = ConvertDepthData(dialog, paths.depth, paths.sounding, files, outputs.sounding);
    if (depth.outcome == ConversionResult::Outcome::InvalidSetting) {
        settingError = depth.settingError;
        return PairOutcome::InvalidSetting;
    }
    if (dialog.stopRequested()) return PairOutcome::Stopped;
    dialog.snd_cnt = depth.storedCount();
    if (!depth.converted()) {
        outputs.sounding.commit();
        return PairOutcome::DepthFailed;
    }
    const std::optional<std::string> scalesInto =
        dialog.cb() ? std::optional(outputs.sounding.writtenPath()) : std::nullopt;
    const ConversionResult position =
        ConvertPositionData(dialog, paths.position, paths.raw, scalesInto, files, outputs.raw);
    if (dialog.stopRequested()) return PairOutcome::Stopped;
    dialog.pos_cnt = position.storedCount();
    return FinishPair(dialog, outputs, position.converted());
}

// The two conversions of a pair found a different number of epochs.
void WarnOnCountMismatch(Dialog& dialog) {
    if (dialog.pos_cnt == dialog.snd_cnt) return;
    char text[64];
    std::snprintf(text, sizeof text, "pos_cnt=%d snd_cnt=%d", static_cast<int>(dialog.pos_cnt),
                  static_cast<int>(dialog.snd_cnt));
    dialog.showMessage("Record Count Missmatch", text);
}

ExportOutcome Failed(Dialog& dialog, std::string_view message) {
    dialog.setStatus(message);
    return {ExportOutcome::Kind::Failed, {}};
}

ExportOutcome Stopped(Dialog& dialog) {
    dialog.setStatus("Export Stopped");
    return {ExportOutcome::Kind::Stopped, {}};
}

// The base of the output files of pair number pair.
std::string PairBase(const std::string& folder, const std::string& outdata, std::int64_t pair) {
    return JoinPath(folder, outdata + std::string(DecimalText(pair).view()));
}

// Every file a catalog run reads (both catalogs and the files of every pair they list) and
// writes (the export list and the outputs of every pair), known before the first is written.
RunFiles CatalogRunFiles(const std::string& positionCatalogPath, const std::string& depthCatalogPath,
                         const std::string& folder, const std::string& outdata, Catalog& positions,
                         Catalog& depths) {
    RunFiles files;
    files.addInput(positionCatalogPath);
    files.addInput(depthCatalogPath);
    files.addOutput(JoinPath(folder, outdata + ".log"));
    std::string_view position, depth;
    for (std::int64_t pair = 1; positions.next(position) && depths.next(depth); ++pair) {
        files.addInput(JoinPath(folder, position));
        files.addInput(JoinPath(folder, depth));
        const PairPaths outputs = OutputsFor({}, {}, PairBase(folder, outdata, pair));
        files.addOutput(outputs.raw);
        files.addOutput(outputs.sounding);
    }
    positions.rewind();
    depths.rewind();
    return files;
}

}  // namespace

ExportOutcome Export(Dialog& dialog) {
    const std::string positionExtension = ExtensionOf(dialog.posdata());
    const std::string depthExtension = ExtensionOf(dialog.dptdata());
    if (EqualsIgnoringCase(positionExtension, ".log") && EqualsIgnoringCase(depthExtension, ".log")) {
        return ExportCatalogs(dialog);
    }
    if (EqualsIgnoringCase(positionExtension, ".csv") && EqualsIgnoringCase(depthExtension, ".csv")) {
        return ExportSinglePair(dialog);
    }
    return Failed(dialog, "Input Data Format Error");
}

ExportOutcome ExportSinglePair(Dialog& dialog) {
    const std::string position = dialog.posdata();
    const PairPaths paths =
        OutputsFor(position, dialog.dptdata(), JoinPath(DirectoryPart(position), dialog.outdata()));
    RunFiles files;
    files.addInput(paths.position);
    files.addInput(paths.depth);
    files.addOutput(paths.raw);
    files.addOutput(paths.sounding);

    std::string settingError;
    const PairOutcome outcome = ConvertPair(dialog, paths, files, settingError);
    if (outcome == PairOutcome::InvalidSetting) return {ExportOutcome::Kind::InvalidSetting, settingError};
    if (outcome == PairOutcome::Stopped) return Stopped(dialog);
    if (outcome == PairOutcome::Converted) dialog.setStatus("Done");
    WarnOnCountMismatch(dialog);
    return {outcome == PairOutcome::Converted ? ExportOutcome::Kind::Done : ExportOutcome::Kind::Failed, {}};
}

ExportOutcome ExportCatalogs(Dialog& dialog) {
    const std::string positionCatalogPath = dialog.posdata();
    const std::string depthCatalogPath = dialog.dptdata();
    Catalog positions;
    if (!positions.read(positionCatalogPath)) return Failed(dialog, "Input Position Log Error");
    Catalog depths;
    if (!depths.read(depthCatalogPath)) return Failed(dialog, "Input Depth Log Error");

    // Names in both catalogs are relative to the position catalog's folder.
    const std::string folder = DirectoryPart(positionCatalogPath);
    const std::string outdata = dialog.outdata();
    const RunFiles files = CatalogRunFiles(positionCatalogPath, depthCatalogPath, folder, outdata, positions, depths);
    const std::string exportListPath = JoinPath(folder, outdata + ".log");
    // The export list is put in place whenever the run ends, listing the pairs converted until then.
    OutputFile exportList;
    if (!files.mayWrite(exportListPath) || !exportList.create(exportListPath)) {
        return Failed(dialog, "Output Log Error");
    }

    std::string_view position, depth;
    for (std::int64_t pair = 1;; ++pair) {
        dialog.pos_cnt = 0;
        dialog.snd_cnt = 0;
        if (dialog.stopRequested()) {
            exportList.commit();
            return Stopped(dialog);
        }
        if (!positions.next(position) || !depths.next(depth)) break;
        const PairPaths paths =
            OutputsFor(JoinPath(folder, position), JoinPath(folder, depth), PairBase(folder, outdata, pair));
        std::string settingError;
        const PairOutcome outcome = ConvertPair(dialog, paths, files, settingError);
        if (outcome != PairOutcome::Converted) exportList.commit();
        switch (outcome) {
            case PairOutcome::InvalidSetting: return {ExportOutcome::Kind::InvalidSetting, settingError};
            case PairOutcome::DepthFailed: return Failed(dialog, "Create Bin File Error " + paths.depth);
            case PairOutcome::PositionFailed: return Failed(dialog, "Create Raw File Error " + paths.position);
            case PairOutcome::Stopped: return Stopped(dialog);
            case PairOutcome::Converted: break;
        }
        dialog.setStatus(DecimalText(pair));
        exportList.write(NamePart(paths.raw) + "\r\n");
        if (exportList.failed()) {
            exportList.commit();
            return Failed(dialog, "Output Log Error");
        }
        WarnOnCountMismatch(dialog);
    }
    if (!exportList.commit()) return Failed(dialog, "Output Log Error");
    dialog.setStatus("Done");
    return {ExportOutcome::Kind::Done, {}};
}

}  // namespace ostrel
