#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "export/export_command.h"
#include "export/status_throttle.h"

namespace ostrel::cli {

// What ostrelconv-cli returns to the shell: the core's exit codes (export/export_command.h).
namespace exit_code = ostrel::exit_code;

struct ParsedArguments {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::UsageError;
    ExportRequest request;        // when Run; the settings' defaults are the dialog's
    FolderRequest folderRequest;  // when Run of the folder command
    std::string usageError;       // when UsageError
};

// The arguments after the program name.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);
// The arguments after "folder".
ParsedArguments ParseFolderArguments(std::span<const std::string_view> arguments);

std::string_view HelpText();
// The help of the folder command.
std::string_view FolderHelpText();

// "depth file: 45%, 2 s left": the share of a file read after elapsed, and the time left when a
// second or more has passed.
std::string ReadingText(std::string_view file, std::int64_t bytes, std::int64_t size,
                        std::chrono::steady_clock::duration elapsed);

// The export's progress on a terminal: when stderr is a terminal, what is being read, its share
// and the time left are painted on one line as they change, at the pace of StatusThrottle (the
// status line's count until a share is known); each count mismatch box becomes one line on
// stderr; Ctrl-C and SIGTERM ask to stop.
class TerminalProgress : public ExportProgress {
public:
    TerminalProgress(std::ostream& err, bool errIsTerminal);

    void status(std::string_view text) override;
    bool stopRequested() const override;
    void inputRead(std::string_view file, std::int64_t bytes, std::int64_t size) override;
    void countMismatch(const PairCounts& counts, std::string_view pair) override;
    int stopSignal() const override;

    // Removes the progress line from the terminal.
    void clearProgress();

protected:
    std::ostream& err() { return err_; }

private:
    void paint(std::string_view text);

    std::ostream& err_;
    bool errIsTerminal_;
    StatusThrottle throttle_;
    std::size_t paintedWidth_ = 0;
    bool shareKnown_ = false;
    std::int64_t lastBytes_ = 0;
    std::chrono::steady_clock::time_point fileStarted_;
    std::chrono::steady_clock::time_point lastPainted_;
};

// Runs ostrelconv-cli with the arguments after the program name and returns its exit code. A
// failed write to out or err turns success into kFailed.
int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace ostrel::cli
