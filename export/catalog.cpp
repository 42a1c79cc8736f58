#include "export/catalog.h"

#include <cstdio>

#include "files/file_handle.h"
#include "files/open_file.h"
#include "text/utf16.h"

#ifdef _WIN32
#include "files/windows_text.h"
#include "text/utf8.h"
#endif

namespace ostrel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The whole file into bytes; false when it cannot be read or holds more than maxBytes. It is
// read in pieces, so that a device without end costs no more than maxBytes.
bool ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    const FileHandle file(OpenFile(path, "rb"));
    if (!file) return false;
    char piece[1 << 16];
    std::size_t got = 0;
    while (bytes.size() <= maxBytes && (got = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
        bytes.append(piece, got);
    }
    return std::ferror(file.get()) == 0 && bytes.size() <= maxBytes;
}

// The catalog's text as UTF-8 without its byte-order mark. Editors save "UTF-8 with BOM", and
// Windows PowerShell 5 writes "Get-ChildItem -Name > list.log" in UTF-16 with a mark; the mark is
// no part of the first name.
std::string CatalogText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return Utf8FromUtf16(bytes.substr(kUtf16LittleEndianMark.size()), ByteOrder::LittleEndian);
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return Utf8FromUtf16(bytes.substr(kUtf16BigEndianMark.size()), ByteOrder::BigEndian);
    }
    return std::string(bytes);
}

// A listed name as UTF-8, which the program uses for paths. On Windows a line that is not UTF-8
// was written in the system's ANSI code page, as "dir /b > list.log" in cmd writes it; elsewhere
// a name is the bytes it is, as the file system takes them.
std::string FileName(std::string_view line) {
#ifdef _WIN32
    if (!IsValidUtf8(line)) return Utf8FromAnsi(line);
#endif
    return std::string(line);
}

}  // namespace

bool Catalog::read(const std::string& path) {
    names_.clear();
    at_ = 0;
    size_ = 0;
    std::string bytes;
    if (!ReadWhole(path, kMaxBytes, bytes)) return false;
    const std::string text = CatalogText(bytes);
    // A line ends at a line feed, and a carriage return right before it is dropped; a last line
    // without a line feed is a line too.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t lineFeed = text.find('\n', begin);
        std::size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        if (lineFeed != std::string::npos && end > begin && text[end - 1] == '\r') --end;
        names_ += FileName(std::string_view(text).substr(begin, end - begin));
        names_ += '\n';
        ++size_;
        begin = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
    }
    return true;
}

bool Catalog::next(std::string_view& name) {
    if (at_ >= names_.size()) return false;
    const std::size_t end = names_.find('\n', at_);
    name = std::string_view(names_).substr(at_, end - at_);
    at_ = end + 1;
    return true;
}

}  // namespace ostrel
