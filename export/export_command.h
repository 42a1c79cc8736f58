#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_progress.h"
#include "export/export_settings.h"

namespace ostrel {

// One export: a position file and a depth file (.csv), or two catalogs (.log) of them.
struct ExportRequest {
    std::string positionInput;
    std::string depthInput;
    // The output base name, without folder or extension; the outputs go into the folder of
    // positionInput.
    std::string outputName;
    ExportSettings settings;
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

// Where an export shows how far it got: the status line, and the count mismatch box.
class ExportProgress : public ConversionProgress {
public:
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
    std::vector<PairCounts> comparedPairs;            // every pair whose counts were compared, in order
    PairCounts lastCounts;  // the counts of the pair converted last; 0 after "Done" of catalogs
    // Where and why the export failed, for a person: the file, the line and the reason, e.g.
    // `depth file "run/dpt.csv", line 503: 212 of 250 samples`, after "pair 2: ... and ...: " in a
    // catalog run. The status line keeps its own fixed text; this is shown beside it. Empty when
    // there is nothing to add.
    std::string detail;
    // What a person should know of an export that converted all the same, one line each: pairs
    // whose epoch times differ, catalogs of unequal length. Shown at the end of the run.
    std::vector<std::string> warnings;
    // The files the export put in place, in the order it did so (a failed pair's too, which
    // hold what was written before the failure).
    std::vector<std::string> writtenFiles;

    // A count mismatch box was shown.
    bool countMismatch() const;
};

// The Export command: two .csv inputs are one pair, two .log inputs are catalogs of pairs,
// anything else is "Input Data Format Error".
ExportReport Export(const ExportRequest& request, ExportProgress& progress);

// One position file and one depth file into <folder of positionInput>/<outputName>.raw and .bin.
ExportReport ExportSinglePair(const ExportRequest& request, ExportProgress& progress);

// Two catalogs listing one input file per line, relative to the position catalog's folder: pair n
// (line n of each) becomes <outputName>n.raw and .bin there, and every raw survey file written is
// listed in <outputName>.log beside them.
ExportReport ExportCatalogs(const ExportRequest& request, ExportProgress& progress);

}  // namespace ostrel
