/*
 * Sorts arguments into options and operands in one pass from left to right, returning early at a
 * request for help or the version or at the first usage error. Such an early result is built
 * afresh and holds none of the options gathered before it. Option names in the result point into
 * the option table, so its texts must outlive the result too.
 */
#include "options/command_line_options.h"

#include <algorithm>
#include <utility>

namespace ostrel::options {

namespace {

// The size is tested first because front() needs a non-empty text. A negative number such as -5
// counts as an option, so as an operand it has to follow "--".
bool LooksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

ParsedCommandLine UsageError(std::string message) {
    ParsedCommandLine parsed;
    parsed.kind = ParsedCommandLine::Kind::UsageError;
    parsed.usageError = std::move(message);
    return parsed;
}

ParsedCommandLine TakesNoValue(std::string_view name) {
    return UsageError("option '" + std::string(name) + "' takes no value");
}

const Option* Find(std::span<const Option> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(), [name](const Option& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

ParsedCommandLine Asked(ParsedCommandLine::Kind kind) {
    ParsedCommandLine parsed;
    parsed.kind = kind;
    return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, std::span<const Option> options) {
    ParsedCommandLine parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !LooksLikeOption(argument)) {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") return Asked(ParsedCommandLine::Kind::Help);
        if (argument == "--version") return Asked(ParsedCommandLine::Kind::Version);

        // Splits at the first '=', so "--out=a=b" is the name "--out" with the value "a=b".
        // Without one, the name is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Option* option = Find(options, name);
        if (option == nullptr) {
            // The plain forms were answered above, so here a value was attached, as in "--help=x".
            if (name == "--help" || name == "--version") return TakesNoValue(name);
            return UsageError("unknown option '" + std::string(argument) + "'");
        }
        if (!option->takesValue) {
            if (equals != std::string_view::npos) return TakesNoValue(name);
            parsed.options.push_back({option->name, {}});
        } else if (equals != std::string_view::npos) {
            parsed.options.push_back({option->name, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so a "--" here does
            // not end the options.
            parsed.options.push_back({option->name, arguments[++i]});
        } else {
            return UsageError("option '" + std::string(name) + "' needs a value");
        }
    }
    return parsed;
}

}  // namespace ostrel::options
