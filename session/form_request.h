#pragma once

#include <string>

#include "export/export_command.h"
#include "export/export_settings.h"

// What the form's fields ask the Export command for: a day's survey folder, a pair of files or
// two catalogs.
//
// For the dialogs, beside the shared design: ExportSession::start(const FormFields&) is the Export
// button, planDay(const FormFields&) the plan; ExportSession takes an optional third argument, the
// folder for its run records (tests only); PlacedInputs::dayFolder says that Position Data got a
// folder and Depth Data is to be emptied; ChooserStart::filter is kCatalogFilter or kCsvFilter; a
// folder run shows no box at all, its warnings included (its rows keep them).
namespace ostrel::session {

struct FormFields {
    std::string position;  // the three path fields as typed (UTF-8, or the bytes of a name)
    std::string depth;
    std::string output;
    ExportSettings settings;         // draft, scale width, end of scale, scales from the position file
    bool includeSubfolders = false;  // the "Include subfolders" check box
};

// The day-folder mode: Position Data names a folder (a directory, after trimming) and Depth Data
// is empty.
bool AsksForDayFolder(const FormFields& fields);

// Two catalogs (.log) of pairs, as the Export command tells them.
bool AsksForCatalogs(const FormFields& fields);

// The survey folder of a folder run: Position Data trimmed.
std::string DayFolderOf(const FormFields& fields);

// Where a folder run's outputs go: Output File empty -> the survey folder; relative -> taken from
// the survey folder; absolute -> as it is.
std::string DayOutputFolder(const FormFields& fields);

// The requests of the two modes, with the run's record written to recordPath (empty: none).
FolderRequest FolderRequestOf(const FormFields& fields, std::string recordPath);
ExportRequest PairRequestOf(const FormFields& fields, std::string recordPath);

}  // namespace ostrel::session
