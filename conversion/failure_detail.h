#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ostrel {

class OutputFile;
class RunFiles;

// The texts that say where and why a run failed, from the pieces in text/messages.h.

// `depth file "run/dpt.csv": reason`
std::string FileDetail(std::string_view file, std::string_view path, std::string_view reason);
// `depth file "run/dpt.csv", line 503: reason`, the line counted from 1.
std::string LineDetail(std::string_view file, std::string_view path, std::int64_t line, std::string_view reason);
// `cannot open depth file "run/dpt.csv": No such file or directory`, for the system's error number.
std::string SystemDetail(std::string_view failed, std::string_view file, std::string_view path, int error);
// Why an output of the run could not be created: it names an input or another output of the run,
// or the system's reason.
std::string CreateFailureDetail(std::string_view file, const std::string& path, const RunFiles& files,
                                const OutputFile& output);
// The system's reason for its error number (LastSystemError): "No such file or directory".
std::string SystemReason(int error);
// A text of messages.h with its numbers (and C strings) filled in.
template <typename... Values>
std::string Formatted(const char* format, Values... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, values...);
    text.pop_back();
    return text;
}

}  // namespace ostrel
