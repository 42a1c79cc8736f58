#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "export/dialog.h"

namespace ostrel::cli {

// What ostrelconv-cli returns to the shell.
namespace exit_code {
inline constexpr int kDone = 0;              // "Done", the two epoch counts agreed
inline constexpr int kFailed = 1;            // the status line holds the error
inline constexpr int kUsageError = 2;        // bad arguments, or a draft / scale setting that is not valid
inline constexpr int kCountMismatch = 3;     // "Done", but a count mismatch was reported
// Stopped by a signal, as shells report it: 130 for SIGINT, 143 for SIGTERM.
inline constexpr int kStoppedBySignal = 128;
}  // namespace exit_code

// The dialog's inputs as the command line gives them; the defaults are the dialog's.
struct Settings {
    std::string posdata;
    std::string dptdata;
    std::string outdata;
    std::string draft = "15";
    std::string sw = "10";
    std::string eos = "10";
    bool readScalesFromFile = true;
};

struct ParsedArguments {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::UsageError;
    Settings settings;        // when Run
    std::string usageError;   // when UsageError
};

// The arguments after the program name.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

std::string_view HelpText();

// The conversion dialog on a terminal: the status line is remembered and, when stderr is a
// terminal, painted there as progress at most about ten times a second; each message box
// becomes one line on stderr.
class TerminalDialog : public Dialog {
public:
    TerminalDialog(Settings settings, std::ostream& err, bool errIsTerminal);

    std::string posdata() const override { return settings_.posdata; }
    std::string dptdata() const override { return settings_.dptdata; }
    std::string outdata() const override { return settings_.outdata; }
    std::string draft() const override { return settings_.draft; }
    std::string sw() const override { return settings_.sw; }
    std::string eos() const override { return settings_.eos; }
    bool cb() const override { return settings_.readScalesFromFile; }

    void setStatus(std::string_view text) override;
    void showMessage(std::string_view caption, std::string_view text) override;
    bool stopRequested() const override;

    bool statusWasSet() const { return statusWasSet_; }
    const std::string& status() const { return status_; }
    bool messageWasShown() const { return messageWasShown_; }
    // Removes the progress line from the terminal.
    void clearProgress();

private:
    void paintProgress();

    Settings settings_;
    std::ostream& err_;
    bool errIsTerminal_;
    std::string status_;
    bool statusWasSet_ = false;
    bool messageWasShown_ = false;
    std::uint32_t statusUpdates_ = 0;
    std::chrono::steady_clock::time_point lastPaint_{};
    std::size_t paintedWidth_ = 0;
};

// Runs ostrelconv-cli with the arguments after the program name and returns its exit code. A
// failed write to out or err turns success into kFailed.
int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace ostrel::cli
