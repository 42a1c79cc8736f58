#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::session {

// What the dialog was asked to do on its command line:
//   ostrelconv [POSITION [DEPTH [OUTPUT]]]   fill the fields in this order
//   ostrelconv --open FILE...                 place the files by what they hold (PlaceInputs)
//   ostrelconv --help | -h | --version
struct StartArguments {
    enum class Request { OpenDialog, Help, Version };

    Request request = Request::OpenDialog;
    // POSITION, DEPTH and OUTPUT, as many as given.
    std::vector<std::string> fields;
    // The files after --open.
    std::vector<std::string> filesToPlace;

    bool operator==(const StartArguments&) const = default;
};

// The arguments after the program name (UTF-8), once a toolkit has taken its own options out.
// Nothing, with the reason in usageError ("unknown option '--bogus'"), when they cannot be used.
std::optional<StartArguments> ParseStartArguments(std::span<const std::string> arguments, std::string& usageError);

// Help or version asked for anywhere in the arguments, a toolkit's own options included: answered
// before any window exists, so that neither needs a display.
std::optional<StartArguments::Request> HelpOrVersionAsked(std::span<const std::string> arguments);

// Prints the help or the version.
void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);

}  // namespace ostrel::session
