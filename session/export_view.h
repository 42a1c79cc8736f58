#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/export_command.h"

// What a dialog shows of an export, as text: the status line, the message boxes and the question
// when the window is closed during an export. Every dialog shows the same texts.
namespace ostrel::session {

// The status line: its text, and the whole story behind it for its tooltip and for Copy (the
// text, then where and why a failure happened, or the files an export put in place). A window
// shows text shortened to fit if it must, keeping its end in view.
struct StatusLine {
    std::string text;
    std::string tooltip;

    bool operator==(const StatusLine&) const = default;
};

enum class BoxIcon { None, Error, Warning, Question };

// A modal box owned by the window, with a single OK button: the caption, the text, and the detail
// shown below the text after an empty line (empty when there is none).
struct BoxText {
    BoxIcon icon = BoxIcon::None;
    std::string caption;
    std::string text;
    std::string detail;

    bool operator==(const BoxText&) const = default;
};

// The question when the window is closed during an export: the box, and its two answers. The
// first answer stops the export and closes the window; the second, also Escape's, lets it go on.
struct StopQuestion {
    BoxText box;
    std::string stopAnswer;
    std::string continueAnswer;
};

// A status the export sets while it runs: the tooltip is the text.
StatusLine ProgressStatus(std::string_view text);

// The status line at the end of an export; nothing when the export left it as it was. A failure's
// detail and, after "Done", the files written follow the text in the tooltip, one per line.
std::optional<StatusLine> EndStatus(const ExportReport& report);

// The box of a pair whose two conversions counted different epochs: a warning.
BoxText CountMismatchBox(const PairCounts& counts, std::string_view pair);

// The error box of a setting that is not a valid whole number: the field's label, with the reason
// (and a failure's detail, if any) below it. Nothing for an export that ended otherwise.
std::optional<BoxText> InvalidSettingBox(const ExportReport& report);

// One box listing what the export warns about; nothing when it has no warning.
std::optional<BoxText> WarningsBox(const ExportReport& report);

StopQuestion StopExportQuestion();

// The label of a setting's field: "Draft in cm", "Scale Width in m", "End of Scale in m".
std::string_view SettingLabel(SettingName setting);

}  // namespace ostrel::session
