#include "session/input_placement.h"

#include <string_view>

#include "export/catalog.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "text/comma_fields.h"
#include "text/line_reader.h"
#include "text/messages.h"
#include "text/time_of_day.h"

namespace ostrel::session {

namespace {

// The first data line of each kind of file: after one header line of a position file, after
// three of a depth file.
constexpr int kPositionDataLine = 2;
constexpr int kDepthDataLine = 4;
// A position line's time of day follows its fifth comma.
constexpr int kPositionTimeComma = 5;
// A depth line: record, time, gain, then the channel letter, one character and 250 samples.
constexpr std::size_t kDepthSamplesAfterThirdComma = 2 + 250;

bool IsPositionLine(std::string_view line) {
    const CommaFields fields(line, kPositionTimeComma);
    return fields.commas() == kPositionTimeComma && ReadTimeOfDay(fields.afterComma(kPositionTimeComma));
}

bool IsDepthLine(std::string_view line) {
    const CommaFields fields(line, 3);
    return fields.commas() == 3 && ReadTimeOfDay(fields.afterComma(1)) &&
           fields.afterComma(3).size() >= kDepthSamplesAfterThirdComma;
}

InputKind KindOfDataFile(const std::string& path) {
    // A pipe or a device may hold the window for as long as nothing comes: only files are read.
    if (KindOfFile(path) != FileKind::Regular) return InputKind::Unknown;
    LineReader reader(path);
    std::string_view line;
    for (int number = 1; number <= kDepthDataLine && reader.next(line); ++number) {
        if (number == kPositionDataLine && IsPositionLine(line)) return InputKind::Position;
        if (number == kDepthDataLine && IsDepthLine(line)) return InputKind::Depth;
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
