#pragma once

#include <array>
#include <string_view>

// Every text the system shows: the status line's messages and the message boxes. Scripts and
// users match these texts, so they never change, "Missmatch" included.
namespace ostrel::message {

// The depth conversion's failures.
inline constexpr std::string_view kBinInputDataError = "Bin Input Data Error";
inline constexpr std::string_view kBinOutputDataError = "Bin Output Data Error";
inline constexpr std::string_view kBinReadError = "Bin Read Error";
inline constexpr std::string_view kBinNoDataError = "Bin No Data Error";

// The position conversion's failures.
inline constexpr std::string_view kRawInputDataError = "Raw Input Data Error";
inline constexpr std::string_view kRawOutputDataError = "Raw Output Data Error";
inline constexpr std::string_view kRawOutputTimeTagError = "Raw Output TimeTag Error";
inline constexpr std::string_view kRawOutputDepthError = "Raw Output Depth Error";
inline constexpr std::string_view kRawOutputScaleError = "Raw Output Scale Error";

// How an export ends.
inline constexpr std::string_view kDone = "Done";
inline constexpr std::string_view kExportStopped = "Export Stopped";
inline constexpr std::string_view kInputDataFormatError = "Input Data Format Error";
inline constexpr std::string_view kInputPositionLogError = "Input Position Log Error";
inline constexpr std::string_view kInputDepthLogError = "Input Depth Log Error";
inline constexpr std::string_view kOutputLogError = "Output Log Error";
// A failed pair of a catalog run: the message, then the path of the input that failed.
inline constexpr std::string_view kCreateBinFileError = "Create Bin File Error ";
inline constexpr std::string_view kCreateRawFileError = "Create Raw File Error ";

// The warning after "Done" of catalogs of unequal length: one of these, then the number of the
// first line left out, ": " and its name.
inline constexpr std::string_view kPositionCatalogLonger =
    "The position catalog lists more files than the depth catalog; not converted from line ";
inline constexpr std::string_view kDepthCatalogLonger =
    "The depth catalog lists more files than the position catalog; not converted from line ";

// The box shown when the two conversions of a pair count different epochs: its caption, and its
// text with the position count and then the depth count.
inline constexpr std::string_view kCountMismatchCaption = "Record Count Missmatch";
inline constexpr const char* kCountMismatchText = "pos_cnt=%d snd_cnt=%d";

// The error box of a draft or scale setting that is not a whole number from -32768 to 32767:
// the quoted text, then one of these.
inline constexpr std::string_view kNotAnInteger = " is not a valid integer value";
inline constexpr std::string_view kOutOfRange = " is out of range (-32768 to 32767)";

// The question when the dialog's window is closed during an export: its text, its detail, and
// its two answers, the first of which stops the export and closes the window.
inline constexpr std::string_view kStopExportQuestion = "An export is running. Stop it and close the window?";
inline constexpr std::string_view kStopExportDetail =
    "The pairs finished so far stay; nothing is replaced for the unfinished pair.";
inline constexpr std::string_view kStopExportAnswer = "Stop Export";
inline constexpr std::string_view kContinueExportAnswer = "Continue Export";

// The dialog's caption, also the caption of its error boxes and of the question above.
inline constexpr std::string_view kFormCaption = "Conversion to Ostrel Compatible Format";
// The labels of the draft and scale fields, which name the field in the invalid-setting box.
inline constexpr std::string_view kDraftLabel = "Draft in cm";
inline constexpr std::string_view kScaleWidthLabel = "Scale Width in m";
inline constexpr std::string_view kEndOfScaleLabel = "End of Scale in m";

// The status line's tooltip after "Done": this, then the files put in place, one per line.
inline constexpr std::string_view kFilesWritten = "Files written:";
// The box at the end of an export that converted with warnings, listed below this text.
inline constexpr std::string_view kExportWarnings = "The export has finished with warnings:";

// Files opened or dropped together that went into no field: this, then each file with why.
inline constexpr std::string_view kInputsLeftOut = "Left out: ";
inline constexpr std::string_view kNotAnInput = "neither a position nor a depth file";
inline constexpr std::string_view kSecondPositionInput = "a second position file";
inline constexpr std::string_view kSecondDepthInput = "a second depth file";
inline constexpr std::string_view kPipeOrDeviceInput = "a pipe or a device, not a file";

// ostrelconv started where there is no display to open the dialog on.
inline constexpr std::string_view kNoDisplay =
    "ostrelconv: no display to open the dialog on; ostrelconv-cli converts without one (see ostrelconv-cli --help)";

// Where and why a run failed, or what it warns of, shown beside the status line (which keeps its
// fixed text): `depth file "run/dpt.csv", line 503: 212 of 250 samples`. The files, as a detail
// names them:
inline constexpr std::string_view kDepthFileName = "depth file";
inline constexpr std::string_view kPositionFileName = "position file";
inline constexpr std::string_view kSoundingFileName = "sounding file";
inline constexpr std::string_view kRawSurveyFileName = "raw survey file";
inline constexpr std::string_view kPositionCatalogName = "position catalog";
inline constexpr std::string_view kDepthCatalogName = "depth catalog";
inline constexpr std::string_view kExportListName = "export list";
// What could not be done to a file, before its name; the system's reason follows.
inline constexpr std::string_view kCannotOpen = "cannot open";
inline constexpr std::string_view kCannotRead = "cannot read";
inline constexpr std::string_view kCannotCreate = "cannot create";
inline constexpr std::string_view kCannotWrite = "cannot write";
inline constexpr std::string_view kCannotPutInPlace = "cannot put in place";
inline constexpr std::string_view kCannotRestoreScales = "cannot give the settings' scales back to";
// A failure for which the system gave no reason.
inline constexpr std::string_view kNoSystemReason = "the system gave no reason";
// Windows's reasons that its C library has no texts of its own for.
inline constexpr std::string_view kReadOnly = "read-only";
inline constexpr std::string_view kInUseByAnotherProgram = "in use by another program";
// Names Windows gives another meaning, refused for an output.
inline constexpr std::string_view kDeviceName = "the name of a device on Windows";
inline constexpr std::string_view kColonInName = "\":\" in a file name names a stream of another file on Windows";
// Another export holds the lock of these outputs; the base name of the outputs follows "writing".
inline constexpr const char* kAnotherExportWriting = "another export is writing %s in this folder";
// Why a line or a file cannot be converted.
inline constexpr const char* kLineTooLong = "longer than %lld bytes";
inline constexpr std::string_view kDepthLineNoComma = "no comma; a depth line holds its time of day after the first";
inline constexpr std::string_view kDepthLineNoTime = "no time of day (h:m:s) after the first comma";
inline constexpr const char* kDepthLineFewCommas = "%d commas; a depth line needs 3 before its channel and samples";
inline constexpr const char* kDepthLineFewSamples = "%lld of %d samples";
inline constexpr const char* kTooFewPings = "%lld pings after its %d header lines; an epoch takes 2";
inline constexpr const char* kPositionLineFewCommas = "%d commas; a position line needs 5 before its time of day";
inline constexpr std::string_view kPositionLineNoTime = "no time of day (h:m:s) in field 6";
inline constexpr std::string_view kDepthANotANumber = "depth A (field 3) is not a number";
inline constexpr std::string_view kDepthBNotANumber = "depth B (field 4) is not a number";
inline constexpr std::string_view kDepthDifferenceTooLarge = "depth B - A is too large a number";
inline constexpr std::string_view kScaleOutOfRange = "the scale in field 42 is beyond -32768 to 32767";
inline constexpr std::string_view kGrewWhileRead = "it grew while it was read";
inline constexpr std::string_view kMemoryRanOut = "the memory ran out while it was converted";
inline constexpr std::string_view kNoThreadLeft =
    "no thread could be started to convert it: the process reached its limit of threads or memory";
inline constexpr const char* kCatalogTooLarge = "larger than %lld bytes";
inline constexpr std::string_view kNamesAnInput = "it names an input or another output of this export";
inline constexpr const char* kNotTwoKinds =
    "the inputs are neither two .csv files nor two .log catalogs: \"%s\" and \"%s\"";
// A pair of a catalog run: its number, then its position file and its depth file as listed.
inline constexpr const char* kPairLine = "pair %lld: %s and %s";
// A pair of a catalog run by its number alone.
inline constexpr const char* kPairName = "pair %lld";
// A pair whose epoch times differ: how many of those compared, the first (its index and the
// difference) and the largest difference, in seconds.
inline constexpr const char* kEpochTimesDiffer =
    "epoch times differ: %lld of %lld epochs by more than 1 ms; first: epoch %lld by %s s; largest: %s s";
// A pair converted while the scales come from the position file, some of whose lines have no
// scale (field 42 missing, or no number at its start): this, then the position file as a detail
// names it with the number of such lines and the first; their soundings hold 0 m scales.
inline constexpr std::string_view kScaleFieldMissing = "Scale field missing or unreadable: ";
inline constexpr const char* kScaleFieldMissingLines =
    "%lld %s from line %lld; their soundings hold 0 m scale width and end of scale";
// Beside "Done" on a terminal: each file put in place, after this.
inline constexpr std::string_view kWrote = "wrote ";
// The progress on a terminal: the file being read and the share of it read, then the time left;
// of a file of unknown size (a pipe), the mebibytes read.
inline constexpr const char* kShareRead = "%s: %d%%";
inline constexpr const char* kTimeLeft = ", %lld s left";
inline constexpr const char* kMebibytesRead = "%s: %lld MiB read";

// Beside a failed conversion's detail, when the input holds another kind of file than it was
// given as (its path in place of %s).
inline constexpr const char* kLooksLikePositionFile =
    "\"%s\" looks like a position file: are Position Data and Depth Data swapped?";
inline constexpr const char* kLooksLikeDepthFile =
    "\"%s\" looks like a depth file: are Position Data and Depth Data swapped?";
inline constexpr const char* kLooksLikeCatalog =
    "\"%s\" looks like a catalog: give catalogs as two .log files, Position Data and Depth Data";
inline constexpr const char* kLooksLikeRawSurveyFile =
    "\"%s\" looks like a raw survey file, which this program writes: give the survey's .csv files";
inline constexpr const char* kLooksLikeSoundingFile =
    "\"%s\" looks like a sounding file, which this program writes: give the survey's .csv files";

// A survey folder's plan: why a folder could not be read (its path and the system's reason
// follow), and why a file of it pairs into no line.
inline constexpr std::string_view kCannotReadFolder = "cannot read the folder";
inline constexpr std::string_view kNoDepthFileOverlaps = "no depth file overlaps its times or has its line name";
inline constexpr std::string_view kNoPositionFileOverlaps = "no position file overlaps its times";
inline constexpr std::string_view kPositionFilesTaken =
    "the position files that overlap its times are paired with other depth files";
// The depth file of its times, then the position file it is paired with.
inline constexpr const char* kDepthFileTaken = "its depth file %s is paired with %s";

// A day's folder and a run's report. The status line of a folder run that could not start, and
// of a report that cannot be written.
inline constexpr std::string_view kInputFolderError = "Input Folder Error";
inline constexpr std::string_view kOutputReportError = "Output Report Error";
inline constexpr std::string_view kOutputFolderName = "output folder";
inline constexpr std::string_view kRunReportName = "run report";
inline constexpr const char* kNoSuchLine = "no line \"%s\" in the plan of \"%s\"";
inline constexpr const char* kNoLinePairs = "no position file of \"%s\" pairs with a depth file";
inline constexpr const char* kSameOutput = "lines \"%s\" and \"%s\" would both write \"%s\"";
inline constexpr const char* kNotAnExportList =
    "an existing file that is not an export list (line %lld names no .raw file); it is left as it is";
inline constexpr std::string_view kNotAnExportListAtAll = "an existing file that is not an export list; it is left as it is";
// A folder run in one line: "14 lines: 13 Done, 1 failed; 2 files left out".
inline constexpr const char* kLineCount = "%lld line%s";
inline constexpr const char* kDoneCount = ": %lld Done";
inline constexpr const char* kFailedCount = ", %lld failed";
inline constexpr const char* kNotConvertedCount = ", %lld not converted";
inline constexpr std::string_view kPlanned = " planned";
inline constexpr const char* kLeftOutCount = "; %lld file%s left out";
// A file of a folder that pairs with none, before its name and reason.
inline constexpr std::string_view kLeftOut = "left out: ";

// The dialogs' results list: its columns, what a row says before and while its pair converts, and
// after the plan's counts in its heading, the folder the outputs go into.
inline constexpr std::array<std::string_view, 7> kResultColumns = {
    "Line", "Position File", "Depth File", "Times", "Result", "Counts", "Warnings"};
inline constexpr std::string_view kPlannedResult = "Planned";
inline constexpr std::string_view kConverting = "Converting...";
inline constexpr std::string_view kNotConverted = "Not converted";
inline constexpr std::string_view kOutputsGoInto = "; outputs go into ";
// Between the first and the last time of a file's span.
inline constexpr std::string_view kTimesBetween = " \u2013 ";
// A row's detail, one item per line: these, then ": " and the item.
inline constexpr std::string_view kDetailLabel = "Detail";
// Save Report before a folder or catalog run has ended.
inline constexpr std::string_view kNoRunReport = "no folder or catalog run has ended yet";

// The status line after a failed conversion.
inline constexpr std::array<std::string_view, 4> kDepthConversionFailures = {kBinInputDataError, kBinOutputDataError,
                                                                             kBinReadError, kBinNoDataError};
inline constexpr std::array<std::string_view, 5> kPositionConversionFailures = {
    kRawInputDataError, kRawOutputDataError, kRawOutputTimeTagError, kRawOutputDepthError, kRawOutputScaleError};

}  // namespace ostrel::message
