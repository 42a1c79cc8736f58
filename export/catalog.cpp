#include "export/catalog.h"

#include <algorithm>
#include <vector>

#include "conversion/failure_detail.h"
#include "files/file_system.h"
#include "files/paths.h"
#include "files/stop_wake.h"
#include "files/system_error.h"
#include "text/messages.h"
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

// The whole file into bytes, at most maxBytes and one piece more; the system's error number when
// it cannot be opened or read, else 0. It is read in pieces, so that a device without end costs no
// more than maxBytes; a regular file at once, in a piece one byte longer than its size.
int ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& opened) {
    constexpr std::size_t kPiece = 1 << 16;
    const ReadingFile file = OpenForReading(path, nullptr);
    opened = file.file != nullptr;
    if (!opened) return LastSystemError();
    std::size_t room = file.size >= 0 ? std::min(static_cast<std::size_t>(file.size), maxBytes) + 1 : kPiece;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + room);
        const ReadResult read = ReadSome(file, bytes.data() + at, room, nullptr);
        bytes.resize(at + read.bytes);
        if (read.error != 0) return read.error;
        if (read.atEnd || bytes.size() > maxBytes) return 0;
        room = kPiece;
    }
}

// The catalog's text as UTF-8 without its byte-order mark: bytes themselves, or the text converted
// from UTF-16 into converted. Editors save "UTF-8 with BOM", and Windows PowerShell 5 writes
// "Get-ChildItem -Name > list.log" in UTF-16 with a mark; the mark is no part of the first name.
std::string_view CatalogText(std::string_view bytes, std::string& converted) {
    if (bytes.starts_with(kUtf8Mark)) return bytes.substr(kUtf8Mark.size());
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        converted = Utf8FromUtf16(bytes.substr(kUtf16LittleEndianMark.size()), ByteOrder::LittleEndian);
        return converted;
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        converted = Utf8FromUtf16(bytes.substr(kUtf16BigEndianMark.size()), ByteOrder::BigEndian);
        return converted;
    }
    return bytes;
}

// The UTF-8 names a line may stand for, the likeliest first. On Windows a line that is not UTF-8
// was written in a code page, the system's ANSI one or the console's OEM one; elsewhere a name is
// the bytes it is, as the file system takes them.
std::vector<std::string> NamesOf(std::string_view line) {
#ifdef _WIN32
    if (!IsValidUtf8(line)) return {Utf8FromAnsi(line), Utf8FromOem(line)};
#endif
    return {std::string(line)};
}

bool Exists(const std::string& path) {
    return KindOfFile(path) != FileKind::Missing;
}

}  // namespace

std::string ListedPath(const std::string& folder, std::string_view line) {
#ifndef _WIN32
    // A name is the bytes it is: one that is not absolute is inside the folder, whatever is there.
    if (!line.starts_with('/')) return JoinPath(folder, line);
#endif
    const std::vector<std::string> names = NamesOf(line);
    for (const std::string& name : names) {
        const std::string inFolder = JoinPath(folder, name);
        if (Exists(inFolder)) return inFolder;
        if (IsAbsolutePath(name) && Exists(name)) return JoinPath({}, name);
    }
    return JoinPath(folder, names.front());
}

std::string Catalog::failure(std::string_view catalog, const std::string& path) const {
    if (tooLarge_) {
        return FileDetail(catalog, path, Formatted(message::kCatalogTooLarge, static_cast<long long>(kMaxBytes)));
    }
    return SystemDetail(opened_ ? message::kCannotRead : message::kCannotOpen, catalog, path, error_);
}

bool Catalog::read(const std::string& path) {
    names_.clear();
    at_ = 0;
    size_ = 0;
    std::string bytes;
    error_ = ReadWhole(path, kMaxBytes, bytes, opened_);
    tooLarge_ = error_ == 0 && bytes.size() > kMaxBytes;
    if (error_ != 0 || tooLarge_) return false;
    std::string converted;
    const std::string_view text = CatalogText(bytes, converted);
    // Every name with its line feed fits in the text and one line feed more.
    names_.reserve(text.size() + 1);
    // A line ends at a line feed, and a carriage return right before it is dropped; a last line
    // without a line feed is a line too.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t lineFeed = text.find('\n', begin);
        std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        if (lineFeed != std::string_view::npos && end > begin && text[end - 1] == '\r') --end;
        names_ += text.substr(begin, end - begin);
        names_ += '\n';
        ++size_;
        begin = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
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
