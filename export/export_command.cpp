#include "export/export_command.h"

#include <cstdio>

#include "files/paths.h"
#include "files/run_inputs.h"
#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"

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

}  // namespace

ExportOutcome Export(Dialog& dialog) {
    const std::string positionExtension = ExtensionOf(dialog.posdata());
    const std::string depthExtension = ExtensionOf(dialog.dptdata());
    if (EqualsIgnoringCase(positionExtension, ".log") && EqualsIgnoringCase(depthExtension, ".log")) {
        dialog.setStatus("Catalog Export Not Available");
        return {ExportOutcome::Kind::Failed, {}};
    }
    if (EqualsIgnoringCase(positionExtension, ".csv") && EqualsIgnoringCase(depthExtension, ".csv")) {
        return ExportSinglePair(dialog);
    }
    dialog.setStatus("Input Data Format Error");
    return {ExportOutcome::Kind::Failed, {}};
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

}  // namespace ostrel
