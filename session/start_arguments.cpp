#include "session/start_arguments.h"

#include "version/version.h"

namespace ostrel::session {

namespace {

constexpr std::size_t kMostFields = 3;  // POSITION DEPTH OUTPUT

constexpr std::string_view kHelp = R"(Usage: ostrelconv [POSITION [DEPTH [OUTPUT]]]
       ostrelconv --open FILE...

Opens the conversion dialog, which converts a survey run's position file and
depth file into a raw survey file (.raw) and a sounding file (.bin) when its
Export button is clicked. Files given here fill the dialog's fields in this
order; nothing is converted before Export.

  POSITION  the position file (.csv), or a catalog (.log) of position files
  DEPTH     the depth file (.csv), or a catalog (.log) of depth files
  OUTPUT    the output base name, without folder or extension

Options:
      --open FILE...  fill the fields with a position file and a depth file
                      (or catalogs of them) told apart by what they hold, in
                      any order; the window says which files it left out
  -h, --help          show this text and exit
      --version       show the program name and version and exit

On Linux the dialog also takes Qt's own options, such as -platform NAME.
ostrelconv-cli does the same conversion without a dialog.
)";

bool LooksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

std::optional<StartArguments> ParseStartArguments(std::span<const std::string> arguments, std::string& usageError) {
    StartArguments parsed;
    if (const auto request = HelpOrVersionAsked(arguments)) {
        parsed.request = *request;
        return parsed;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--open") {
            // Every argument after it is a file, whatever its name.
            if (!parsed.fields.empty()) {
                usageError = "--open takes every file; give no POSITION DEPTH OUTPUT before it";
                return std::nullopt;
            }
            parsed.filesToPlace.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            return parsed;
        }
        if (LooksLikeOption(argument)) {
            usageError = "unknown option '" + argument + "'";
            return std::nullopt;
        }
        parsed.fields.push_back(argument);
    }
    if (parsed.fields.size() > kMostFields) {
        usageError =
            "expected at most POSITION DEPTH OUTPUT, got " + std::to_string(parsed.fields.size()) + " arguments";
        return std::nullopt;
    }
    return parsed;
}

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
