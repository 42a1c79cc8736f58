#include "export/export_command.h"

#include <cstdio>

#include "files/output_file.h"
#include "files/paths.h"
#include "files/run_inputs.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "text/line_reader.h"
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

enum class PairOutcome { Converted, DepthFailed, PositionFailed, InvalidSetting };

// The depth conversion, then (if it converted) the position conversion, with their counts stored in
// the dialog. The scales go into the sounding file only when they come from the position file.
PairOutcome ConvertPair(Dialog& dialog, const PairPaths& paths, const RunInputs& inputs, std::string& settingError) {
    dialog.snd_cnt = 0;
    dialog.pos_cnt = 0;
    const ConversionResult depth = ConvertDepthData(dialog, paths.depth, paths.sounding, inputs);
    if (depth.outcome == ConversionResult::Outcome::InvalidSetting) {
        settingError = depth.settingError;
        return PairOutcome::InvalidSetting;
    }
    dialog.snd_cnt = depth.storedCount();
    if (!depth.converted()) return PairOutcome::DepthFailed;
    const std::optional<std::string> scalesInto = dialog.cb() ? std::optional(paths.sounding) : std::nullopt;
    const ConversionResult position = ConvertPositionData(dialog, paths.position, paths.raw, scalesInto, inputs);
    dialog.pos_cnt = position.storedCount();
    return position.converted() ? PairOutcome::Converted : PairOutcome::PositionFailed;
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

// Every file a catalog run reads: both catalogs and the files of every pair they list.
RunInputs CatalogRunInputs(const std::string& positionCatalog, const std::string& depthCatalog,
                           const std::string& folder) {
    RunInputs inputs;
    inputs.add(positionCatalog);
    inputs.add(depthCatalog);
    LineReader positions(positionCatalog);
    LineReader depths(depthCatalog);
    std::string_view position, depth;
    while (positions.next(position) && depths.next(depth)) {
        inputs.add(JoinPath(folder, position));
        inputs.add(JoinPath(folder, depth));
    }
    return inputs;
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
    RunInputs inputs;
    inputs.add(paths.position);
    inputs.add(paths.depth);

    std::string settingError;
    const PairOutcome outcome = ConvertPair(dialog, paths, inputs, settingError);
    if (outcome == PairOutcome::InvalidSetting) return {ExportOutcome::Kind::InvalidSetting, settingError};
    if (outcome == PairOutcome::Converted) dialog.setStatus("Done");
    WarnOnCountMismatch(dialog);
    return {outcome == PairOutcome::Converted ? ExportOutcome::Kind::Done : ExportOutcome::Kind::Failed, {}};
}

ExportOutcome ExportCatalogs(Dialog& dialog) {
    const std::string positionCatalogPath = dialog.posdata();
    const std::string depthCatalogPath = dialog.dptdata();
    LineReader positionCatalog(positionCatalogPath);
    if (!positionCatalog.isOpen()) return Failed(dialog, "Input Position Log Error");
    LineReader depthCatalog(depthCatalogPath);
    if (!depthCatalog.isOpen()) return Failed(dialog, "Input Depth Log Error");

    // Names in both catalogs are relative to the position catalog's folder.
    const std::string folder = DirectoryPart(positionCatalogPath);
    const std::string outdata = dialog.outdata();
    const RunInputs inputs = CatalogRunInputs(positionCatalogPath, depthCatalogPath, folder);
    const std::string exportListPath = JoinPath(folder, outdata + ".log");
    OutputFile exportList;
    if (inputs.contains(exportListPath) || !exportList.create(exportListPath)) {
        return Failed(dialog, "Output Log Error");
    }

    std::string_view position, depth;
    for (std::int64_t pair = 1;; ++pair) {
        dialog.pos_cnt = 0;
        dialog.snd_cnt = 0;
        if (!positionCatalog.next(position) || !depthCatalog.next(depth)) break;
        const std::string number(DecimalText(pair).view());
        const PairPaths paths =
            OutputsFor(JoinPath(folder, position), JoinPath(folder, depth), JoinPath(folder, outdata + number));
        std::string settingError;
        switch (ConvertPair(dialog, paths, inputs, settingError)) {
            case PairOutcome::InvalidSetting: return {ExportOutcome::Kind::InvalidSetting, settingError};
            case PairOutcome::DepthFailed: return Failed(dialog, "Create Bin File Error " + paths.depth);
            case PairOutcome::PositionFailed: return Failed(dialog, "Create Raw File Error " + paths.position);
            case PairOutcome::Converted: break;
        }
        dialog.setStatus(number);
        exportList.write(NamePart(paths.raw) + "\r\n");
        if (exportList.failed()) return Failed(dialog, "Output Log Error");
        WarnOnCountMismatch(dialog);
    }
    if (positionCatalog.failed()) return Failed(dialog, "Input Position Log Error");
    if (depthCatalog.failed()) return Failed(dialog, "Input Depth Log Error");
    if (!exportList.close()) return Failed(dialog, "Output Log Error");
    dialog.setStatus("Done");
    return {ExportOutcome::Kind::Done, {}};
}

}  // namespace ostrel
