#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_progress.h"
#include "export/export_settings.h"

namespace ostrel {

struct DayPlan;

// One export: a position file and a depth file (.csv), or two catalogs (.log) of them.
struct ExportRequest {
    std::string positionInput;
    std::string depthInput;
    // The output base name, without extension. A relative name is taken inside outputFolder; an
    // absolute name is taken as it is.
    std::string outputName;
    // Where the outputs go, made when missing; empty for the folder of positionInput.
    std::string outputFolder;
    ExportSettings settings;
    // Where the run's record goes (a JSON document, see run_record.h); empty for none.
    std::string recordPath;
};

// A day's survey folder: every position file paired with its depth file by what they hold and
// when, each pair converted as a single pair of those two files into <line>.raw and <line>.bin.
struct FolderRequest {
    std::string folder;
    // Where the outputs and the export list go, made when missing; empty for folder itself.
    std::string outputFolder;
    bool recursive = false;  // the files of subfolders too; their outputs go into the same subfolders
    bool dryRun = false;     // plan only: nothing is written but the record
    std::vector<std::string> lines;  // converts only these lines of the plan; every line when empty
    ExportSettings settings;
    std::string recordPath;  // as in ExportRequest
};

// The epochs the two conversions of a pair counted, as the export compares them: the position
// conversion's lines minus one and the depth conversion's records / 2, 0 for a conversion that
// failed or did not run.
struct PairCounts {
    std::int32_t position = 0;
    std::int32_t depth = 0;

    bool disagree() const { return position != depth; }
    bool operator==(const PairCounts&) const = default;
};

// "pos_cnt=A snd_cnt=B", the text of the count mismatch box.
std::string CountMismatchText(const PairCounts& counts);

// How one pair of a run ended. Each is handed on as its pair ends, so that a run keeps no list of
// its pairs however many there are.
struct PairRecord {
    std::string line;  // the line name in a folder run, "pair n" in a catalog run, empty for a single pair
    std::string position;
    std::string depth;
    std::string raw;
    std::string sounding;
    bool placed = false;  // both outputs were put in place
    std::string status;   // that pair's own status text: "Done", "Bin Read Error", "Export Stopped"
    std::string detail;   // where and why it failed
    PairCounts counts;
    // The epochs whose times both outputs hold, and the first and last of them (the position
    // file's time of day in milliseconds); 0 and no times for a pair not put in place.
    std::int64_t epochs = 0;
    std::optional<std::int64_t> firstTime;
    std::optional<std::int64_t> lastTime;
    std::vector<std::string> warnings;
};

// Where an export shows how far it got: the status line, and the count mismatch box.
class ExportProgress : public ConversionProgress {
public:
    // A folder run has planned its day, before the first pair is converted.
    virtual void dayPlanned(const DayPlan&) {}
    // A pair of a catalog or folder run starts converting: its line name ("line7"), or "pair n" in
    // a catalog run, and its two inputs. pairEnded follows.
    virtual void pairStarted(std::string_view /*line*/, std::string_view /*position*/, std::string_view /*depth*/) {}
    // A pair has ended, in any way.
    virtual void pairEnded(const PairRecord&) {}
    // The signal that asked to stop, for the exit code; 0 when no signal did.
    virtual int stopSignal() const { return 0; }

    // A pair's two conversions counted different epochs: the "Record Count Missmatch" box. It
    // comes at its point of the run and returns when it is dismissed; the run then goes on. In a
    // catalog run, pair names the pair below the counts ("pair 2: a_pos.csv and a_dpt.csv"); it
    // is empty for a single pair.
    virtual void countMismatch(const PairCounts& counts, std::string_view pair) = 0;
};

// How an export ended.
struct ExportReport {
    enum class Outcome {
        Done,            // every pair converted; the status line says "Done"
        Failed,          // the status line holds the error
        InvalidSetting,  // a setting is not a valid whole number: settingError, for an error box
        Stopped          // the user asked to stop; the unfinished pair's files were not put in place
    };

    Outcome outcome = Outcome::Failed;
    // The status line's text at the end; nothing when the export left it as it was.
    std::optional<std::string> status;
    std::string settingError;                         // "'1.5' is not a valid integer value", when InvalidSetting
    SettingName invalidSetting = SettingName::Draft;  // the setting settingError is about
    std::int64_t mismatchedPairs = 0;                 // the pairs whose counts disagreed
    PairCounts lastCounts;  // the counts of the pair converted last; 0 after "Done" of catalogs
    // Where and why the export failed, for a person: the file, the line and the reason, e.g.
    // `depth file "run/dpt.csv", line 503: 212 of 250 samples`, after "pair 2: ... and ...: " in a
    // catalog run. The status line keeps its own fixed text; this is shown beside it. Empty when
    // there is nothing to add.
    std::string detail;
    // What a person should know of an export that converted all the same, one line each:
    // catalogs of unequal length. A pair's own warnings (epoch times that differ) come with its
    // PairRecord.
    std::vector<std::string> warnings;
    std::int64_t warnedPairs = 0;  // pairs with warnings of their own
    std::int64_t leftOutFiles = 0;  // files of a folder that pair with none
    // The files a single pair put in place (a failed pair's too, which hold what was written
    // before the failure), and the export list of a catalog or folder run; the outputs of their
    // pairs come with each PairRecord.
    std::vector<std::string> writtenFiles;
    std::string exportList;  // the export list put in place; empty when none was
    // A folder run in one line: "14 lines: 13 Done, 1 failed; 2 files left out".
    std::string summary;

    // A count mismatch box was shown.
    bool countMismatch() const { return mismatchedPairs > 0; }
    // Something was warned of: a count mismatch, a pair's or the run's warnings, a file left out.
    bool warned() const { return countMismatch() || warnedPairs > 0 || !warnings.empty() || leftOutFiles > 0; }
};

// What ostrelconv-cli returns to the shell, and a run's record gives as its exit code.
namespace exit_code {
inline constexpr int kDone = 0;             // "Done", nothing warned of
inline constexpr int kFailed = 1;           // a pair failed, the run was refused, or a folder held no pair
inline constexpr int kUsageError = 2;       // bad arguments, or a draft / scale setting that is not valid
inline constexpr int kDoneWithWarning = 3;  // "Done", with a warning: ExportReport::warned()
// Stopped by a signal, as shells report it: 130 for SIGINT, 143 for SIGTERM.
inline constexpr int kStoppedBySignal = 128;
}  // namespace exit_code

// The exit code of a run that ended as report says, stopped by stopSignal when it was stopped.
int ExitCodeOf(const ExportReport& report, int stopSignal);

// The Export command: two .csv inputs are one pair, two .log inputs are catalogs of pairs,
// anything else is "Input Data Format Error".
ExportReport Export(const ExportRequest& request, ExportProgress& progress);

// One position file and one depth file into <outputFolder>/<outputName>.raw and .bin.
ExportReport ExportSinglePair(const ExportRequest& request, ExportProgress& progress);

// Two catalogs listing one input file per line, relative to the position catalog's folder: pair n
// (line n of each) becomes <outputName>n.raw and .bin in the output folder, and every raw survey
// file written is listed in <outputName>.log beside them.
ExportReport ExportCatalogs(const ExportRequest& request, ExportProgress& progress);

// A day's folder: the lines of its plan (pairing/day_plan.h) each into <line>.raw and .bin, one
// after the other; a pair that fails is reported and the next goes on. The raw survey files
// written are listed in time order in <folder's name>.log in the output folder.
ExportReport ExportFolder(const FolderRequest& request, ExportProgress& progress);

}  // namespace ostrel
