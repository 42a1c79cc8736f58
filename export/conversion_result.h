#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/dialog.h"

namespace ostrel {

// How one conversion ended. A failure has already put its message on the status line; an
// invalid setting (draft, scale width or end of scale) stops the whole export before any file is
// opened, and its message is for an error box, not the status line. A stopped conversion ended
// at a line because the user asked for it.
struct ConversionResult {
    enum class Outcome { Converted, Failed, InvalidSetting, Stopped };

    Outcome outcome = Outcome::Failed;
    std::int32_t count = 0;      // epochs; meaningful only when converted
    std::string settingError;    // "'1.5' is not a valid integer value", when InvalidSetting

    bool converted() const { return outcome == Outcome::Converted; }
    // The count as the dialog stores it: a failed conversion counts 0.
    std::int32_t storedCount() const { return converted() ? count : 0; }

    static ConversionResult Converted(std::int32_t count) { return {Outcome::Converted, count, {}}; }
    static ConversionResult Failed() { return {Outcome::Failed, 0, {}}; }
    static ConversionResult Invalid(std::string message) { return {Outcome::InvalidSetting, 0, std::move(message)}; }
    static ConversionResult Stopped() { return {Outcome::Stopped, 0, {}}; }
};

// A conversion's failure: its one message on the status line.
inline ConversionResult ReportFailure(Dialog& dialog, std::string_view message) {
    dialog.setStatus(message);
    return ConversionResult::Failed();
}

}  // namespace ostrel
