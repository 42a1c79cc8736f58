#pragma once

#include <optional>
#include <string>

#include "sounding/sounding_record.h"

namespace ostrel {

// The draft and scale settings as the user typed them. They are read as whole numbers from
// -32768 to 32767 when the first pair is converted; a text that is not one ends the export.
struct ExportSettings {
    std::string draft = "15";       // cm, stored in every sounding record
    std::string scaleWidth = "10";  // m, used when the scales are not read from the position file
    std::string endOfScale = "10";  // m
    // Each epoch's scale width and end of scale come from the position file (field 42).
    bool scalesFromPositionFile = true;
};

// Which of the typed settings, so that a front end can name the one that is not valid.
enum class SettingName { Draft, ScaleWidth, EndOfScale };

// A setting that is not a whole number from -32768 to 32767.
struct SettingError {
    SettingName setting = SettingName::Draft;
    std::string text;  // the error box text: "'1.5' is not a valid integer value"
};

// The settings as the values every sounding record starts with, read in the order the dialog has
// always read them: the draft, then (unless the scales come from the position file, when both
// start as 0) the end of scale and the scale width. Nothing, with the first one that is not a
// whole number and its error box text, when one is not.
std::optional<sounding::RecordSettings> ReadRecordSettings(const ExportSettings& settings, SettingError& error);

}  // namespace ostrel
