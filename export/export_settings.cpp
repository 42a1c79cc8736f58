/*
 * Turns the typed draft and scale texts into numbers, giving up at the first one refused.
 */
#include "export/export_settings.h"

#include "text/integer_setting.h"

namespace ostrel {

// error is written only on failure; after a success it keeps whatever the caller had in it.
std::optional<sounding::RecordSettings> ReadRecordSettings(const ExportSettings& settings, SettingError& error) {
    sounding::RecordSettings values;
    const IntegerSetting draft = ReadIntegerSetting(settings.draft);
    if (!draft.ok()) {
        error = {SettingName::Draft, draft.error};
        return std::nullopt;
    }
    values.draft = draft.value;
    // Invalid scale texts pass unnoticed here, since they are not read.
    if (settings.scalesFromPositionFile) return values;
    // With "x" here and "1.5" as scale width, only EndOfScale is reported.
    const IntegerSetting endOfScale = ReadIntegerSetting(settings.endOfScale);
    if (!endOfScale.ok()) {
        error = {SettingName::EndOfScale, endOfScale.error};
        return std::nullopt;
    }
    const IntegerSetting scaleWidth = ReadIntegerSetting(settings.scaleWidth);
    if (!scaleWidth.ok()) {
        error = {SettingName::ScaleWidth, scaleWidth.error};
        return std::nullopt;
    }
    values.endOfScale = endOfScale.value;
    values.scaleWidth = scaleWidth.value;
    return values;
}

}  // namespace ostrel
