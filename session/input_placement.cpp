#include "session/input_placement.h"

#include <string_view>

#include "export/catalog.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "pairing/day_plan.h"
#include "text/messages.h"

namespace ostrel::session {

namespace {

InputKind KindOfDataFile(const std::string& path) {
    // A pipe or a device may hold the window for as long as nothing comes: only files are read.
    if (KindOfFile(path) != FileKind::Regular) return InputKind::Unknown;
    switch (KindOfSurveyFile(path)) {
        case SurveyFileKind::Position: return InputKind::Position;
        case SurveyFileKind::Depth: return InputKind::Depth;
        case SurveyFileKind::Neither: break;
    }
    return InputKind::Unknown;
}

// A catalog's first name is relative to the catalog's folder, as a catalog export reads it.
InputKind KindOfCatalog(const std::string& path) {
    if (KindOfFile(path) != FileKind::Regular) return InputKind::Unknown;
    Catalog catalog;
    std::string_view first;
    if (!catalog.read(path) || !catalog.next(first)) return InputKind::Unknown;
    return KindOfDataFile(JoinPath(DirectoryPart(path), first));
}

void LeaveOut(std::string& notice, const std::string& path, std::string_view why) {
    notice.append(notice.empty() ? message::kInputsLeftOut : std::string_view(", "));
    notice.append(NamePart(path)).append(" (").append(why).append(")");
}

}  // namespace

InputKind KindOfInput(const std::string& path) {
    return EqualsIgnoringCase(ExtensionOf(path), ".log") ? KindOfCatalog(path) : KindOfDataFile(path);
}

PlacedInputs PlaceInputs(std::span<const std::string> paths) {
    PlacedInputs placed;
    for (const std::string& path : paths) {
        if (KindOfFile(path) == FileKind::Special) {
            LeaveOut(placed.notice, path, message::kPipeOrDeviceInput);
            continue;
        }
        switch (KindOfInput(path)) {
            case InputKind::Position:
                if (placed.position.empty()) {
                    placed.position = path;
                } else {
                    LeaveOut(placed.notice, path, message::kSecondPositionInput);
                }
                break;
            case InputKind::Depth:
                if (placed.depth.empty()) {
                    placed.depth = path;
                } else {
                    LeaveOut(placed.notice, path, message::kSecondDepthInput);
                }
                break;
            case InputKind::Unknown: LeaveOut(placed.notice, path, message::kNotAnInput); break;
        }
    }
    return placed;
}

}  // namespace ostrel::session
