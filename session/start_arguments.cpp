/*
 * Turns the dialog's command line into a StartArguments or a usage error, and prints the help and
 * the version. HelpOrVersionAsked is a plain scan that needs no parse before it;
 * ParseStartArguments runs it first as well. What remains is split at the first --open: the part
 * before it goes through the shared option parser, the part behind it is taken word for word. A
 * result therefore fills either fields or filesToPlace, not both.
 */
#include "session/start_arguments.h"

#include <algorithm>

#include "options/command_line_options.h"

#include "version/version.h"

namespace ostrel::session {

namespace {

constexpr std::size_t kMostFields = 3;  // POSITION DEPTH OUTPUT

// This literal has no semicolon: the compiler joins it with the literal of whichever #ifdef branch
// applies, and that branch ends the statement.
constexpr std::string_view kHelp = R"(Usage: ostrelconv [POSITION [DEPTH [OUTPUT]]]
  or:  ostrelconv --open FILE...
  or:  ostrelconv --open FOLDER

Opens the conversion dialog, which converts a survey run's position file and
depth file into a raw survey file (.raw) and a sounding file (.bin) when its
Export button is clicked. Files given here fill the dialog's fields in this
order; nothing is converted before Export.

  POSITION  the position file (.csv), or a catalog (.log) of position files;
            or a day's survey folder, given alone, whose lines the dialog
            plans at once and converts as ostrelconv-cli folder does
  DEPTH     the depth file (.csv), or a catalog (.log) of depth files
  OUTPUT    the output base name, without folder or extension

Options:
      --open FILE...  fill the fields with a position file and a depth file
                      (or catalogs of them) told apart by what they hold and
                      paired by line name and time, in any order; the window
                      says which files it left out. A folder opens as a
                      day's survey folder
  -h, --help          show this text and exit
      --version       show the program name and version and exit
)"
// The close of the help, for the system it runs on: the Qt dialog takes Qt's own options, the
// Windows dialog none.
#ifdef _WIN32
                                    R"(
ostrelconv-cli.exe does the same conversion from the command prompt.
)";
#else
                                    R"(
The dialog also takes Qt's own options, such as -platform NAME.
ostrelconv-cli does the same conversion without a dialog.
)";
#endif

}  // namespace

std::optional<StartArguments> ParseStartArguments(std::span<const std::string> arguments, std::string& usageError) {
    StartArguments parsed;
    // Asked before the parse, so that "--bogus --help" shows the help instead of a usage error.
    if (const auto request = HelpOrVersionAsked(arguments)) {
        parsed.request = *request;
        return parsed;
    }
    // Every argument after --open is a file, whatever its name; the ones before it are read as
    // every program of the project reads its arguments.
    const auto open = std::find(arguments.begin(), arguments.end(), "--open");
    // Without --open, open is the end of the arguments and this takes them all.
    const std::vector<std::string_view> beforeOpen(arguments.begin(), open);
    const options::ParsedCommandLine command = options::ParseCommandLine(beforeOpen, {});
    if (command.kind == options::ParsedCommandLine::Kind::UsageError) {
        usageError = command.usageError;
        return std::nullopt;
    }
    if (open != arguments.end()) {
        if (!command.operands.empty()) {
            usageError = "--open takes every file; give no POSITION DEPTH OUTPUT before it";
            return std::nullopt;
        }
        // open + 1 leaves out the option itself. With no file behind it the list stays empty.
        parsed.filesToPlace.assign(open + 1, arguments.end());
        return parsed;
    }
    if (command.operands.size() > kMostFields) {
        usageError =
            "expected at most POSITION DEPTH OUTPUT, got " + std::to_string(command.operands.size()) + " arguments";
        return std::nullopt;
    }
    // fields is as long as what was given, so readers must check its size: pos.csv alone makes one
    // element, not three.
    parsed.fields.assign(command.operands.begin(), command.operands.end());
    return parsed;
}

// Words it does not know are passed over, since a toolkit's options may still be among them. The
// first match decides: "--version -h" gives Version.
std::optional<StartArguments::Request> HelpOrVersionAsked(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--open") break;  // files follow, whatever their names
        if (argument == "--help" || argument == "-h") return StartArguments::Request::Help;
        if (argument == "--version") return StartArguments::Request::Version;
    }
    return std::nullopt;
}

void PrintHelp(std::ostream& out) {
    out << kHelp;
}

void PrintVersion(std::ostream& out) {
    out << "ostrelconv " << kVersion << '\n';
}

}  // namespace ostrel::session
