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
// A pair whose epoch times differ: how many of those compared, the first (its index and the
// difference) and the largest difference, in seconds.
inline constexpr const char* kEpochTimesDiffer =
    "epoch times differ: %lld of %lld epochs by more than 1 ms; first: epoch %lld by %s s; largest: %s s";
// Beside "Done" on a terminal: each file put in place, after this.
inline constexpr std::string_view kWrote = "wrote ";
// The progress on a terminal: the file being read and the share of it read, then the time left;
// of a file of unknown size (a pipe), the mebibytes read.
inline constexpr const char* kShareRead = "%s: %d%%";
inline constexpr const char* kTimeLeft = ", %lld s left";
inline constexpr const char* kMebibytesRead = "%s: %lld MiB read";

// The status line after a failed conversion.
inline constexpr std::array<std::string_view, 4> kDepthConversionFailures = {kBinInputDataError, kBinOutputDataError,
                                                                             kBinReadError, kBinNoDataError};
inline constexpr std::array<std::string_view, 5> kPositionConversionFailures = {
    kRawInputDataError, kRawOutputDataError, kRawOutputTimeTagError, kRawOutputDepthError, kRawOutputScaleError};

}  // namespace ostrel::message
