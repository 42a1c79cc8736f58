#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::options {

// An option a program takes besides --help (-h) and --version, which every program takes: its
// name with the two dashes, and whether it takes a value (as --name VALUE or --name=VALUE).
struct Option {
    std::string_view name;
    bool takesValue = false;
};

// An option found among the arguments: the name it was declared with, and its value (empty for
// an option without one).
struct GivenOption {
    std::string_view name;
    std::string_view value;
};

// The arguments after the program name, sorted into options and operands. The texts point into
// the arguments parsed.
struct ParsedCommandLine {
    enum class Kind { Run, Help, Version, UsageError };

    Kind kind = Kind::Run;
    std::vector<GivenOption> options;        // in the order given, so a later one wins
    std::vector<std::string_view> operands;  // the arguments that are no option, in order
    std::string usageError;                  // when UsageError: what is wrong, naming the argument
};

// Reads the arguments from the first: an argument of two or more characters that starts with '-'
// is an option until "--", after which every argument is an operand ("-" alone is an operand
// too). The first --help, -h or --version asks for the help or the version, unless an argument
// before it is wrong: an unknown option, an option without its value, or a value given to an
// option that takes none.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, std::span<const Option> options);

}  // namespace ostrel::options
