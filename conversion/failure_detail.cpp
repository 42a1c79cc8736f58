/*
 * Builds the detail texts of failed conversions from the file's role, its path and a reason. The
 * reason is given by the caller, or derived from a system error number or from the output's name.
 */
#include "conversion/failure_detail.h"

#include "files/file_system.h"
#include "files/output_file.h"
#include "files/run_files.h"
#include "files/system_error.h"
#include "text/messages.h"

namespace ostrel {

namespace {

// `depth file "run/dpt.csv"`
std::string Named(std::string_view file, std::string_view path) {
    std::string text(file);
    text += " \"";
    text += path;
    text += '"';
    return text;
}

}  // namespace

std::string FileDetail(std::string_view file, std::string_view path, std::string_view reason) {
    return Named(file, path) + ": " + std::string(reason);
}

std::string LineDetail(std::string_view file, std::string_view path, std::int64_t line, std::string_view reason) {
    return Named(file, path) + ", line " + std::to_string(line) + ": " + std::string(reason);
}

std::string SystemReason(int error) {
    // Windows would say "Access is denied" for both.
    if (IsReadOnlyFile(error)) return std::string(message::kReadOnly);
    if (IsInUseByAnotherProgram(error)) return std::string(message::kInUseByAnotherProgram);
    // Error 0 means that the system gave no reason, so a fixed text stands in for it.
    return error != 0 ? SystemErrorText(error) : std::string(message::kNoSystemReason);
}

std::string SystemDetail(std::string_view failed, std::string_view file, std::string_view path, int error) {
    return std::string(failed) + " " + Named(file, path) + ": " + SystemReason(error);
}

std::string CreateFailureDetail(std::string_view file, const std::string& path, const RunFiles& files,
                                const OutputFile& output) {
    // Problems of the name come first, as they say more than the system's error would. That error
    // is used last, so output must be the file whose creation just failed.
    switch (OutputNameProblemOf(path)) {
        case OutputNameProblem::DeviceName: return FileDetail(file, path, message::kDeviceName);
        case OutputNameProblem::Colon: return FileDetail(file, path, message::kColonInName);
        case OutputNameProblem::None: break;
    }
    if (!files.mayWrite(path)) return FileDetail(file, path, message::kNamesAnInput);
    return SystemDetail(message::kCannotCreate, file, path, output.error());
}

}  // namespace ostrel
