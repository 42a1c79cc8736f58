#pragma once

#include <array>
#include <string_view>

namespace ostrel::fuzz {

// Every message the system puts on the status line when a conversion or an export ends.
// A conversion in progress shows record or epoch numbers instead, and a catalog run shows
// the number of the pair it finished.

inline constexpr std::array<std::string_view, 4> kDepthMessages = {
    "Bin Input Data Error", "Bin Output Data Error", "Bin Read Error", "Bin No Data Error"};

// A failed patch of the sounding file is reported by the position conversion, in the sounding
// file's own words.
inline constexpr std::array<std::string_view, 6> kPositionMessages = {
    "Raw Input Data Error",   "Raw Output Data Error", "Raw Output TimeTag Error",
    "Raw Output Depth Error", "Raw Output Scale Error", "Bin Output Data Error"};

inline constexpr std::array<std::string_view, 5> kExportMessages = {
    "Done", "Input Data Format Error", "Input Position Log Error", "Input Depth Log Error", "Output Log Error"};

// A failed pair of a catalog run: the message, then the path of the input that failed.
inline constexpr std::string_view kCreateBinFileError = "Create Bin File Error ";
inline constexpr std::string_view kCreateRawFileError = "Create Raw File Error ";

// The count message box.
inline constexpr std::string_view kCountMismatchCaption = "Record Count Missmatch";

template <std::size_t N>
bool IsOneOf(std::string_view status, const std::array<std::string_view, N>& messages) {
    for (const std::string_view message : messages) {
        if (status == message) return true;
    }
    return false;
}

}  // namespace ostrel::fuzz
