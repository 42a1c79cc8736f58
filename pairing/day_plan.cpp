#include "pairing/day_plan.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>

#include "files/file_system.h"
#include "files/paths.h"
#include "pairing/survey_file.h"
#include "text/messages.h"

namespace ostrel {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDayMilliseconds = 24 * 3600 * 1000;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A position or depth file of the folder.
struct SurveyFile {
    std::string relative;  // below the survey folder
    std::string path;
    std::string line;
    TimeSpan span;
};

struct FolderFiles {
    std::vector<SurveyFile> positions;
    std::vector<SurveyFile> depths;
    std::vector<LeftOutFile> leftOut;
};

// format with its two "%s" replaced by first and second.
std::string Reason(const char* format, const std::string& first, const std::string& second) {
    const std::string_view text(format);
    const std::size_t at = text.find("%s");
    const std::size_t next = text.find("%s", at + 2);
    // Appended piece by piece: replace() makes GCC 12 warn of overlapping copies (-Wrestrict) in
    // its own string header, wrongly, in optimised builds.
    std::string reason(text.substr(0, at));
    reason += first;
    reason += text.substr(at + 2, next - at - 2);
    reason += second;
    reason += text.substr(next + 2);
    return reason;
}

// The .csv files (any case) of the folder, and with recursive of its subfolders, below it;
// nothing, with failure set, when a folder cannot be read.
std::optional<std::vector<std::string>> ListSurveyFiles(const DayPlanRequest& request, std::string& failure) {
    const fs::path root = FsPath(request.folder.empty() ? "." : request.folder);
    std::vector<std::string> files;
    std::error_code error;
    const auto list = [&](auto entries) -> bool {
        for (auto entry = fs::begin(entries); !error && entry != fs::end(entries); entry.increment(error)) {
            if (!entry->is_directory() && EqualsIgnoringCase(ExtensionOf(Utf8Path(entry->path().filename())), ".csv")) {
                files.push_back(Utf8Path(entry->path().lexically_relative(root)));
            }
        }
        return !error;
    };
    const bool listed = request.recursive ? list(fs::recursive_directory_iterator(root, error))
                                          : list(fs::directory_iterator(root, error));
    if (!listed) {
        failure = std::string(message::kCannotReadFolder) + " \"" + request.folder + "\": " + error.message();
        return std::nullopt;
    }
    return files;
}

// Tells each file below the folder apart and reads its span; false when stop asked to stop.
bool ReadSurveyFiles(const std::string& folder, const std::vector<std::string>& relatives, const StopRequest& stop,
                     FolderFiles& files) {
    for (const std::string& relative : relatives) {
        if (stop.stopRequested()) return false;
        const std::string path = JoinPath(folder, relative);
        // A pipe or a device named .csv could keep a read waiting for ever.
        const SurveyFileKind kind =
            KindOfFile(path) == FileKind::Regular ? KindOfSurveyFile(path) : SurveyFileKind::Neither;
        const std::optional<TimeSpan> span = kind == SurveyFileKind::Neither ? std::nullopt : TimeSpanOf(path, kind);
        if (!span) {
            files.leftOut.push_back({path, std::string(message::kNotAnInput)});
            continue;
        }
        SurveyFile file{relative, path, LineNameOf(relative), *span};
        (kind == SurveyFileKind::Position ? files.positions : files.depths).push_back(std::move(file));
    }
    return true;
}

// How long two spans share, in milliseconds, also when one of them is on the other side of
// midnight; nothing when they do not meet. Spans that only touch share nothing, unless one of them
// is a single moment.
std::optional<std::int64_t> Overlap(const TimeSpan& a, const TimeSpan& b) {
    std::optional<std::int64_t> best;
    for (const std::int64_t shift : {-kDayMilliseconds, std::int64_t{0}, kDayMilliseconds}) {
        const std::int64_t shared = std::min(a.last, b.last + shift) - std::max(a.first, b.first + shift);
        const bool meets = shared > 0 || (shared == 0 && (a.first == a.last || b.first == b.last));
        if (meets && (!best || shared > *best)) best = shared;
    }
    return best;
}

// How strongly a position file claims a depth file: the same line name first (two sounders or two
// vessels logging at once must not cross), then the same folder, then the longer overlap.
using Claim = std::tuple<bool, bool, std::int64_t>;

Claim ClaimOf(const SurveyFile& position, const SurveyFile& depth) {
    return {position.line == depth.line, DirectoryPart(position.relative) == DirectoryPart(depth.relative),
            Overlap(position.span, depth.span).value_or(-1)};
}

// The depth files whose spans meet the position file's, strongest claim first.
std::vector<std::size_t> CandidatesOf(const SurveyFile& position, const std::vector<SurveyFile>& depths) {
    std::vector<std::size_t> candidates;
    for (std::size_t d = 0; d < depths.size(); ++d) {
        if (Overlap(position.span, depths[d].span)) candidates.push_back(d);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
        return ClaimOf(position, depths[a]) > ClaimOf(position, depths[b]);
    });
    return candidates;
}

// Each position file claims its candidates in turn; a depth file claimed twice keeps the stronger
// claim (the earlier position file on a tie), and the other claims its next candidate. Gives each
// position file's depth file (kNone when it has none).
std::vector<std::size_t> PairByTimes(const FolderFiles& files, const std::vector<std::vector<std::size_t>>& candidates,
                                     std::vector<std::size_t>& holders) {
    std::vector<std::size_t> partner(files.positions.size(), kNone);
    std::vector<std::size_t> tried(files.positions.size(), 0);
    std::deque<std::size_t> claiming;
    for (std::size_t p = 0; p < files.positions.size(); ++p) claiming.push_back(p);
    while (!claiming.empty()) {
        const std::size_t p = claiming.front();
        claiming.pop_front();
        if (tried[p] == candidates[p].size()) continue;
        const std::size_t d = candidates[p][tried[p]++];
        const std::size_t holder = holders[d];
        if (holder == kNone) {
            holders[d] = p;
            partner[p] = d;
            continue;
        }
        const Claim claim = ClaimOf(files.positions[p], files.depths[d]);
        const Claim held = ClaimOf(files.positions[holder], files.depths[d]);
        const bool takesIt = claim > held || (claim == held && p < holder);
        const std::size_t loser = takesIt ? holder : p;
        if (takesIt) {
            holders[d] = p;
            partner[p] = d;
            partner[holder] = kNone;
        }
        claiming.push_back(loser);
    }
    return partner;
}

// A position file that meets no depth file's times takes the one depth file of its line name,
// when there is exactly one and it is still free.
std::size_t DepthOfLineName(const SurveyFile& position, const std::vector<SurveyFile>& depths) {
    std::size_t found = kNone;
    for (std::size_t d = 0; d < depths.size(); ++d) {
        if (depths[d].line != position.line) continue;
        if (found != kNone) return kNone;
        found = d;
    }
    return found;
}

std::string PositionLeftOutReason(const FolderFiles& files, std::size_t depth,
                                  const std::vector<std::size_t>& holders) {
    if (depth == kNone) return std::string(message::kNoDepthFileOverlaps);
    return Reason(message::kDepthFileTaken, files.depths[depth].relative, files.positions[holders[depth]].relative);
}

std::string DepthLeftOutReason(const FolderFiles& files, const SurveyFile& depth) {
    const bool met = std::any_of(files.positions.begin(), files.positions.end(),
                                 [&](const SurveyFile& position) { return Overlap(position.span, depth.span); });
    return std::string(met ? message::kPositionFilesTaken : message::kNoPositionFileOverlaps);
}

// Lines in the order they were run: by their first time, starting after the longest pause, so
// that lines run after midnight follow those before it.
void PutInTimeOrder(std::vector<PlannedLine>& lines) {
    std::sort(lines.begin(), lines.end(), [](const PlannedLine& a, const PlannedLine& b) {
        return std::tie(a.positionSpan.first, a.position) < std::tie(b.positionSpan.first, b.position);
    });
    if (lines.size() < 2) return;
    std::size_t firstRun = 0;
    std::int64_t longestPause = lines.front().positionSpan.first + kDayMilliseconds - lines.back().positionSpan.first;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::int64_t pause = lines[i].positionSpan.first - lines[i - 1].positionSpan.first;
        if (pause > longestPause) {
            longestPause = pause;
            firstRun = i;
        }
    }
    std::rotate(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(firstRun), lines.end());
}

DayPlan PairFiles(FolderFiles files) {
    std::vector<std::vector<std::size_t>> candidates;
    for (const SurveyFile& position : files.positions) candidates.push_back(CandidatesOf(position, files.depths));
    std::vector<std::size_t> holders(files.depths.size(), kNone);
    std::vector<std::size_t> partner = PairByTimes(files, candidates, holders);

    DayPlan plan;
    std::vector<bool> byNameAlone(files.positions.size(), false);
    for (std::size_t p = 0; p < files.positions.size(); ++p) {
        if (partner[p] != kNone || !candidates[p].empty()) continue;
        const std::size_t d = DepthOfLineName(files.positions[p], files.depths);
        if (d == kNone) continue;
        if (holders[d] == kNone) {
            holders[d] = p;
            partner[p] = d;
            byNameAlone[p] = true;
        } else {
            candidates[p].push_back(d);  // named in the reason it is left out
        }
    }
    for (std::size_t p = 0; p < files.positions.size(); ++p) {
        const SurveyFile& position = files.positions[p];
        if (partner[p] == kNone) {
            const std::size_t best = candidates[p].empty() ? kNone : candidates[p].front();
            plan.leftOut.push_back({position.path, PositionLeftOutReason(files, best, holders)});
            continue;
        }
        const SurveyFile& depth = files.depths[partner[p]];
        plan.lines.push_back({position.line, DirectoryPart(position.relative), position.path, depth.path, position.span,
                              depth.span, byNameAlone[p]});
    }
    for (std::size_t d = 0; d < files.depths.size(); ++d) {
        if (holders[d] == kNone)
            plan.leftOut.push_back({files.depths[d].path, DepthLeftOutReason(files, files.depths[d])});
    }
    PutInTimeOrder(plan.lines);
    plan.leftOut.insert(plan.leftOut.end(), files.leftOut.begin(), files.leftOut.end());
    std::sort(plan.leftOut.begin(), plan.leftOut.end(),
              [](const LeftOutFile& a, const LeftOutFile& b) { return a.path < b.path; });
    return plan;
}

}  // namespace

DayPlanning PlanSurveyDay(const DayPlanRequest& request, const StopRequest& stop) {
    DayPlanning planning;
    std::optional<std::vector<std::string>> relatives = ListSurveyFiles(request, planning.failure);
    if (!relatives) return planning;
    return PlanSurveyFiles(request.folder, std::move(*relatives), stop);
}

// In name order, as a folder lists them.
DayPlanning PlanSurveyFiles(const std::string& folder, std::vector<std::string> files, const StopRequest& stop) {
    DayPlanning planning;
    std::sort(files.begin(), files.end());
    FolderFiles surveyFiles;
    if (!ReadSurveyFiles(folder, files, stop, surveyFiles)) {
        planning.stopped = true;
        return planning;
    }
    planning.plan = PairFiles(std::move(surveyFiles));
    return planning;
}

}  // namespace ostrel
