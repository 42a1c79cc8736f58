#include "export/mistaken_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "files/paths.h"
#include "files/stop_wake.h"
#include "raw/raw_survey_format.h"
#include "sounding/sounding_record.h"
#include "text/line_reader.h"
#include "text/messages.h"

namespace ostrel {

namespace {

// The first bytes of a file tell what it is but for rare files with very long first lines.
constexpr std::size_t kStartBytes = 1 << 16;

// The first bytes of a regular file, read once for every question below.
struct FileStart {
    std::string bytes;
    std::int64_t size = 0;
    bool whole = false;  // bytes is the whole file
};

// Nothing for a pipe or a device, which could keep a read waiting and was read once already, and
// for what cannot be read.
std::optional<FileStart> StartOf(const std::string& path) {
    const ReadingFile file = OpenForReading(path, nullptr);
    if (!file.file || file.waits || file.size < 0) return std::nullopt;
    FileStart start;
    start.size = file.size;
    // One byte more than the file holds finds its end.
    const std::size_t room = static_cast<std::size_t>(std::min<std::int64_t>(file.size + 1, kStartBytes));
    start.bytes.resize(room);
    start.bytes.resize(std::fread(start.bytes.data(), 1, room, file.file.get()));
    start.whole = start.bytes.size() < room && std::ferror(file.file.get()) == 0;
    return start;
}

// A raw survey file starts with the first line of its header block.
bool IsRawSurveyFile(const FileStart& start) {
    const std::string_view header = raw::HeaderBlock();
    return std::string_view(start.bytes).starts_with(header.substr(0, header.find('\n') + 1));
}

// A sounding file is whole records, the first with its marker and its 250 samples.
bool IsSoundingFile(const FileStart& start) {
    if (start.size == 0 || start.size % sounding::kRecordSize != 0 || start.bytes.size() < sounding::kHeaderSize) {
        return false;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(start.bytes.data());
    return header[sounding::kMarkerOffset] == sounding::kMarker &&
           header[sounding::kSampleCountOffset] == sounding::kSampleCount &&
           header[sounding::kSampleCountOffset + 1] == 0;
}

// A catalog's first line names a .csv file, and a survey line has commas.
bool NamesACsvFile(std::string_view line) {
    return line.find(',') == std::string_view::npos && EqualsIgnoringCase(ExtensionOf(line), ".csv");
}

bool IsCatalog(const FileStart& start, const std::string& path) {
    const std::string_view bytes = start.bytes;
    const std::size_t lineFeed = bytes.find('\n');
    if (lineFeed != std::string_view::npos) {
        std::string_view first = bytes.substr(0, lineFeed);
        if (first.ends_with('\r')) first.remove_suffix(1);
        return NamesACsvFile(first);
    }
    if (start.whole) return !bytes.empty() && NamesACsvFile(bytes);
    // A first line longer than the bytes read is read as the conversions read lines.
    LineReader reader(path);
    std::string_view first;
    return reader.next(first) && NamesACsvFile(first);
}

std::string Note(const char* format, const std::string& path) {
    std::string text(format);
    text.replace(text.find("%s"), 2, path);
    return text;
}

}  // namespace

std::string MistakenInputNote(const std::string& path, SurveyFileKind expected) {
    // The file is opened once for every question.
    const std::optional<FileStart> start = StartOf(path);
    if (!start) return {};
    const std::optional<SurveyFileKind> told = KindOfSurveyText(start->bytes, start->whole);
    const SurveyFileKind kind = told ? *told : KindOfSurveyFile(path);
    if (kind == expected) return {};
    if (kind == SurveyFileKind::Position) return Note(message::kLooksLikePositionFile, path);
    if (kind == SurveyFileKind::Depth) return Note(message::kLooksLikeDepthFile, path);
    if (IsRawSurveyFile(*start)) return Note(message::kLooksLikeRawSurveyFile, path);
    if (IsSoundingFile(*start)) return Note(message::kLooksLikeSoundingFile, path);
    if (IsCatalog(*start, path)) return Note(message::kLooksLikeCatalog, path);
    return {};
}

void AddMistakenInputNote(std::string& detail, const std::string& path, SurveyFileKind expected) {
    const std::string note = MistakenInputNote(path, expected);
    if (!note.empty()) detail += "; " + note;
}

}  // namespace ostrel
