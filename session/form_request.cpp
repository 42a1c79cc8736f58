/*
 * Tells from the form's fields which kind of export is asked for and fills the request for it. The
 * folder mode sees Position Data through DayFolderOf, in the test as in the request, so the folder
 * tested is the folder exported. The catalog test and the pair request take the fields as typed.
 */
#include "session/form_request.h"

#include "files/file_system.h"
#include "files/paths.h"

namespace ostrel::session {

namespace {

// A field without the blanks and line breaks around it, which a typed or pasted folder may have.
std::string Trimmed(const std::string& field) {
    constexpr std::string_view kBlanks = "\r\n \t";
    const std::size_t first = field.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool AsksForDayFolder(const FormFields& fields) {
    // The empty checks come first, so the file system is asked only when Depth Data is blank and a
    // path is named.
    return Trimmed(fields.depth).empty() && !DayFolderOf(fields).empty() &&
           KindOfFile(DayFolderOf(fields)) == FileKind::Folder;
}

bool AsksForCatalogs(const FormFields& fields) {
    return EqualsIgnoringCase(ExtensionOf(fields.position), ".log") &&
           EqualsIgnoringCase(ExtensionOf(fields.depth), ".log");
}

std::string DayFolderOf(const FormFields& fields) {
    return Trimmed(fields.position);
}

std::string DayOutputFolder(const FormFields& fields) {
    const std::string output = Trimmed(fields.output);
    // The absolute path is joined to an empty folder, which keeps it from landing below the survey
    // folder.
    if (IsAbsolutePath(output)) return JoinPath({}, output);
    return output.empty() ? DayFolderOf(fields) : JoinPath(DayFolderOf(fields), output);
}

// The mode is not tested here: a blank Position Data would give a request with an empty folder, so
// AsksForDayFolder has to be asked before.
FolderRequest FolderRequestOf(const FormFields& fields, std::string recordPath) {
    FolderRequest request;
    request.folder = DayFolderOf(fields);
    request.outputFolder = DayOutputFolder(fields);
    request.recursive = fields.includeSubfolders;
    request.settings = fields.settings;
    request.recordPath = std::move(recordPath);
    return request;
}

ExportRequest PairRequestOf(const FormFields& fields, std::string recordPath) {
    ExportRequest request;
    request.positionInput = fields.position;
    request.depthInput = fields.depth;
    request.outputName = fields.output;
    request.settings = fields.settings;
    request.recordPath = std::move(recordPath);
    return request;
}

}  // namespace ostrel::session
