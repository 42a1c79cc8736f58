#include "export/export_settings.h"

#include "text/integer_setting.h"

namespace ostrel {

std::optional<sounding::RecordSettings> ReadRecordSettings(const ExportSettings& settings, std::string& error) {
    sounding::RecordSettings values;
    const IntegerSetting draft = ReadIntegerSetting(settings.draft);
    if (!draft.ok()) {
        error = draft.error;
        return std::nullopt;
    }
    values.draft = draft.value;
    if (settings.scalesFromPositionFile) return values;
    const IntegerSetting endOfScale = ReadIntegerSetting(settings.endOfScale);
    if (!endOfScale.ok()) {
        error = endOfScale.error;
        return std::nullopt;
    }
    const IntegerSetting scaleWidth = ReadIntegerSetting(settings.scaleWidth);
    if (!scaleWidth.ok()) {
        error = scaleWidth.error;
        return std::nullopt;
    }
    values.endOfScale = endOfScale.value;
    values.scaleWidth = scaleWidth.value;
    return values;
}

}  // namespace ostrel
