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

// ostrelconv started where there is no display to open the dialog on.
inline constexpr std::string_view kNoDisplay =
    "ostrelconv: no display to open the dialog on; ostrelconv-cli converts without one (see ostrelconv-cli --help)";

// The status line after a failed conversion.
inline constexpr std::array<std::string_view, 4> kDepthConversionFailures = {kBinInputDataError, kBinOutputDataError,
                                                                             kBinReadError, kBinNoDataError};
inline constexpr std::array<std::string_view, 5> kPositionConversionFailures = {
    kRawInputDataError, kRawOutputDataError, kRawOutputTimeTagError, kRawOutputDepthError, kRawOutputScaleError};

}  // namespace ostrel::message
