#include "session/form_request.h"

namespace ostrel::session {

bool AsksForDayFolder(const FormFields&) {
    return false;
}

std::string DayFolderOf(const FormFields& fields) {
    return fields.position;
}

std::string DayOutputFolder(const FormFields& fields) {
    return fields.output;
}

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
