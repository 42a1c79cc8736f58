#include "export/mistaken_input.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/file_handle.h"
#include "files/file_system.h"
#include "files/open_file.h"
#include "files/paths.h"
#include "raw/raw_survey_format.h"
#include "sounding/sounding_record.h"
#include "text/line_reader.h"
#include "text/messages.h"

namespace ostrel {

namespace {

// A raw survey file starts with the first line of its header block.
bool IsRawSurveyFile(const std::string& path) {
    const std::string_view header = raw::HeaderBlock();
    const std::string_view firstLine = header.substr(0, header.find('\n') + 1);
    std::array<char, 64> start{};
    const FileHandle file(OpenFile(path, "rb"));
    return file && std::fread(start.data(), 1, firstLine.size(), file.get()) == firstLine.size() &&
           std::string_view(start.data(), firstLine.size()) == firstLine;
}

// A sounding file is whole records, the first with its marker and its 250 samples.
bool IsSoundingFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FsPath(path), error);
    if (error || size == 0 || size % sounding::kRecordSize != 0) return false;
    sounding::Header header{};
    const FileHandle file(OpenFile(path, "rb"));
    if (!file || std::fread(header.data(), 1, header.size(), file.get()) != header.size()) return false;
    return header[sounding::kMarkerOffset] == sounding::kMarker &&
           header[sounding::kSampleCountOffset] == sounding::kSampleCount &&
           header[sounding::kSampleCountOffset + 1] == 0;
}

// A catalog's first line names a .csv file, and a survey line has commas.
bool IsCatalog(const std::string& path) {
    LineReader reader(path);
    std::string_view first;
    return reader.next(first) && first.find(',') == std::string_view::npos &&
           EqualsIgnoringCase(ExtensionOf(first), ".csv");
}

std::string Note(const char* format, const std::string& path) {
    std::string text(format);
    text.replace(text.find("%s"), 2, path);
    return text;
}

}  // namespace

std::string MistakenInputNote(const std::string& path, SurveyFileKind expected) {
    // A pipe or a device could keep a read waiting, and was read once already.
    if (KindOfFile(path) != FileKind::Regular) return {};
    const SurveyFileKind kind = KindOfSurveyFile(path);
    if (kind == expected) return {};
    if (kind == SurveyFileKind::Position) return Note(message::kLooksLikePositionFile, path);
    if (kind == SurveyFileKind::Depth) return Note(message::kLooksLikeDepthFile, path);
    if (IsRawSurveyFile(path)) return Note(message::kLooksLikeRawSurveyFile, path);
    if (IsSoundingFile(path)) return Note(message::kLooksLikeSoundingFile, path);
    if (IsCatalog(path)) return Note(message::kLooksLikeCatalog, path);
    return {};
}

void AddMistakenInputNote(std::string& detail, const std::string& path, SurveyFileKind expected) {
    const std::string note = MistakenInputNote(path, expected);
    if (!note.empty()) detail += "; " + note;
}

}  // namespace ostrel
