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

// What ostrelconv-cli returns to the shell.
namespace exit_code {
inline constexpr int kDone = 0;             // "Done", the two epoch counts agreed
inline constexpr int kFailed = 1;           // the status line holds the error
inline constexpr int kUsageError = 2;       // bad arguments, or a draft / scale setting that is not valid
inline constexpr int kDoneWithWarning = 3;  // "Done", with a warning: a count mismatch, or what the report warns of
// Stopped by a signal, as shells report it: 130 for SIGINT, 143 for SIGTERM.
inline constexpr int kStoppedBySignal = 128;
}  // namespace exit_code

struct ParsedArguments {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::UsageError;
    ExportRequest request;   // when Run; the settings' defaults are the dialog's
    std::string usageError;  // when UsageError
};

// The arguments after the program name.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

std::string_view HelpText();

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

    // Removes the progress line from the terminal.
    void clearProgress();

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
