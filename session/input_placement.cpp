#include "session/input_placement.h"

#include <algorithm>
#include <map>
#include <optional>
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

bool IsCatalog(const std::string& path) {
    return EqualsIgnoringCase(ExtensionOf(path), ".log");
}

struct NoStop : StopRequest {
    bool stopRequested() const override { return false; }
};

// The given paths, told apart, and where each goes: placed, or left out and why.
class Placement {
public:
    explicit Placement(std::span<const std::string> paths)
        : paths_(paths), kinds_(paths.size(), InputKind::Unknown), reasons_(paths.size()), isPlaced_(paths.size()) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (KindOfFile(paths[i]) == FileKind::Special) {
                reasons_[i] = message::kPipeOrDeviceInput;
                continue;
            }
            kinds_[i] = KindOfInput(paths[i]);
            if (kinds_[i] == InputKind::Unknown) reasons_[i] = message::kNotAnInput;
        }
    }

    // The survey files (not catalogs) of a kind, in the order given.
    std::vector<std::size_t> dataFiles(InputKind kind) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < paths_.size(); ++i)
            if (kinds_[i] == kind && !IsCatalog(paths_[i])) found.push_back(i);
        return found;
    }

    // Pairs the position and depth files as a folder's: the first line of the plan is placed, and
    // the plan says why its files left out are.
    void placeByPlan(const std::vector<std::size_t>& positions, const std::vector<std::size_t>& depths) {
        std::vector<std::size_t> files = positions;
        files.insert(files.end(), depths.begin(), depths.end());
        // Files of one folder are named in the plan's reasons by their names alone.
        const std::string folder = CommonFolder(files);
        std::vector<std::string> names;
        std::map<std::string, std::size_t> planned;  // each file as the plan gives its path
        for (const std::size_t i : files) {
            names.push_back(folder.empty() ? paths_[i] : NamePart(paths_[i]));
            planned.emplace(JoinPath(folder, names.back()), i);
        }
        const DayPlan plan = PlanSurveyFiles(folder, std::move(names), NoStop()).plan;
        if (!plan.lines.empty()) {
            place(planned.at(plan.lines.front().position));
            place(planned.at(plan.lines.front().depth));
        }
        for (const LeftOutFile& file : plan.leftOut) reasons_[planned.at(file.path)] = file.reason;
    }

    // Places the first file of its kind not yet placed, unless one already is.
    void placeFirstCome(const std::vector<std::size_t>& files) {
        for (const std::size_t i : files) {
            if (reasons_[i].empty() && slot(kinds_[i]).empty()) place(i);
        }
    }

    std::vector<std::size_t> catalogs() const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < paths_.size(); ++i)
            if (kinds_[i] != InputKind::Unknown && IsCatalog(paths_[i])) found.push_back(i);
        return found;
    }

    PlacedInputs placed() {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            if (isPlaced_[i]) continue;
            if (reasons_[i].empty()) {
                reasons_[i] =
                    kinds_[i] == InputKind::Position ? message::kSecondPositionInput : message::kSecondDepthInput;
            }
            placed_.notice.append(placed_.notice.empty() ? message::kInputsLeftOut : std::string_view(", "));
            placed_.notice.append(NamePart(paths_[i])).append(" (").append(reasons_[i]).append(")");
        }
        return placed_;
    }

private:
    std::string CommonFolder(const std::vector<std::size_t>& files) const {
        const std::string folder = DirectoryPart(paths_[files.front()]);
        const bool common =
            std::all_of(files.begin(), files.end(), [&](std::size_t i) { return DirectoryPart(paths_[i]) == folder; });
        return common ? folder : std::string();
    }

    std::string& slot(InputKind kind) { return kind == InputKind::Position ? placed_.position : placed_.depth; }
    void place(std::size_t i) {
        slot(kinds_[i]) = paths_[i];
        isPlaced_[i] = true;
    }

    std::span<const std::string> paths_;
    std::vector<InputKind> kinds_;
    std::vector<std::string> reasons_;  // why each file is left out; empty for one that may be placed
    std::vector<bool> isPlaced_;
    PlacedInputs placed_;
};

}  // namespace

InputKind KindOfInput(const std::string& path) {
    return IsCatalog(path) ? KindOfCatalog(path) : KindOfDataFile(path);
}

PlacedInputs PlaceInputs(std::span<const std::string> paths) {
    if (paths.size() == 1 && KindOfFile(paths.front()) == FileKind::Folder) {
        return {paths.front(), {}, {}, true};
    }
    Placement placement(paths);
    const std::vector<std::size_t> positions = placement.dataFiles(InputKind::Position);
    const std::vector<std::size_t> depths = placement.dataFiles(InputKind::Depth);
    // One of each is the pair meant, whatever their times: the export warns of times that differ.
    if (positions.size() + depths.size() > 2 && !positions.empty() && !depths.empty()) {
        placement.placeByPlan(positions, depths);
    } else {
        placement.placeFirstCome(positions);
        placement.placeFirstCome(depths);
    }
    placement.placeFirstCome(placement.catalogs());
    return placement.placed();
}

}  // namespace ostrel::session
