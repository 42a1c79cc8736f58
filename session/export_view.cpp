/*
 * Turns an export's report, its pair counts and its setting names into the texts a window shows,
 * without touching a window. The functions that read a report return nothing when it holds nothing
 * for them, so a caller can ask for the status, the setting error and the warnings of one report
 * independently. Parts that may be empty are checked before a line break is put in front of them.
 */
#include "session/export_view.h"

#include "text/messages.h"

namespace ostrel::session {

namespace {

// lines, one below the other.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // The break goes before each line but the first, so the text has no trailing break and an
    // empty list gives an empty text.
    for (std::size_t i = 0; i < lines.size(); ++i) text.append(i == 0 ? "" : "\n").append(lines[i]);
    return text;
}

}  // namespace

StatusLine ProgressStatus(std::string_view text) {
    return {std::string(text), std::string(text)};
}

std::optional<StatusLine> EndStatus(const ExportReport& report) {
    if (!report.status) return std::nullopt;
    StatusLine line = ProgressStatus(*report.status);
    if (!report.detail.empty()) line.tooltip.append("\n").append(report.detail);
    // Files are listed for Done alone: a report with another outcome keeps them out of the tooltip
    // even if its list is filled.
    if (report.outcome == ExportReport::Outcome::Done && !report.writtenFiles.empty()) {
        line.tooltip.append("\n").append(message::kFilesWritten).append("\n").append(Joined(report.writtenFiles));
    }
    return line;
}

BoxText CountMismatchBox(const PairCounts& counts, std::string_view pair) {
    std::string text = CountMismatchText(counts);
    if (!pair.empty()) text.append("\n").append(pair);
    return {BoxIcon::Warning, std::string(message::kCountMismatchCaption), std::move(text), {}};
}

std::optional<BoxText> InvalidSettingBox(const ExportReport& report) {
    if (report.outcome != ExportReport::Outcome::InvalidSetting) return std::nullopt;
    std::string detail = report.settingError;
    if (!report.detail.empty()) detail.append("\n").append(report.detail);
    return BoxText{BoxIcon::Error, std::string(message::kFormCaption), std::string(SettingLabel(report.invalidSetting)),
                   std::move(detail)};
}

std::optional<BoxText> WarningsBox(const ExportReport& report) {
    if (report.warnings.empty()) return std::nullopt;
    return BoxText{BoxIcon::Warning, std::string(message::kFormCaption), std::string(message::kExportWarnings),
                   Joined(report.warnings)};
}

StopQuestion StopExportQuestion() {
    return {{BoxIcon::Question, std::string(message::kFormCaption), std::string(message::kStopExportQuestion),
             std::string(message::kStopExportDetail)},
            std::string(message::kStopExportAnswer),
            std::string(message::kContinueExportAnswer)};
}

std::string_view SettingLabel(SettingName setting) {
    switch (setting) {
        case SettingName::ScaleWidth: return message::kScaleWidthLabel;
        case SettingName::EndOfScale: return message::kEndOfScaleLabel;
        // Draft leaves the switch, so the return below also answers for a value outside the
        // enumeration.
        case SettingName::Draft: break;
    }
    return message::kDraftLabel;
}

}  // namespace ostrel::session
