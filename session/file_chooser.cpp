/*
 * Works out the folder and the filter a path field's chooser opens with. A field's text is
 * trimmed, then tried as a folder itself and after that as a path within one; home is the last
 * resort and is taken unchecked.
 */
#include "session/file_chooser.h"

#include "files/file_system.h"
#include "files/paths.h"

namespace ostrel::session {

namespace {

std::string_view Trimmed(std::string_view field) {
    constexpr std::string_view kBlanks = "\r\n \t";
    const std::size_t first = field.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
}

// The folder a field's path is in, or the folder it names (a day's folder); empty when there is
// no such folder.
std::string FolderOfField(std::string_view field) {
    const std::string path(Trimmed(field));
    if (path.empty()) return {};
    if (KindOfFile(path) == FileKind::Folder) return path;
    // The file need not exist: for /data/day1/new.csv it is enough that /data/day1 does.
    const std::string folder = DirectoryPart(path);
    return !folder.empty() && KindOfFile(folder) == FileKind::Folder ? folder : std::string();
}

bool IsCatalogField(std::string_view field) {
    return EqualsIgnoringCase(ExtensionOf(Trimmed(field)), ".log");
}

}  // namespace

ChooserStart StartOfChooser(std::string_view ownField, std::string_view otherField, std::string_view home) {
    std::string folder = FolderOfField(ownField);
    if (folder.empty()) folder = FolderOfField(otherField);
    if (folder.empty()) folder = home;
    // The filter is chosen apart from the folder: an own field with text settles it even when the
    // folder came from the other field.
    const std::string_view filterField = Trimmed(ownField).empty() ? otherField : ownField;
    return {std::move(folder), IsCatalogField(filterField) ? kCatalogFilter : kCsvFilter};
}

}  // namespace ostrel::session
