/*
 * Runs ParseCommandLine over one table of argument lists, with a small option set made for the
 * test, and compares kind, options, operands and error text. A row becomes a test of its own under
 * the row's name, so a new rule needs only a new row. Found flattens the parsed options to text,
 * which lets a row state them as plain strings.
 */
#include "options/command_line_options.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ostrel::options {
namespace {

using Kind = ParsedCommandLine::Kind;

// One option that takes a value and one that takes none, enough to reach both value errors. Help
// and version are not listed, yet the rows expect them to be recognised.
constexpr Option kOptions[] = {{"--count", true}, {"--quiet", false}};

struct ParseCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Kind kind;
    // "name=value" for each option found, in order, and the operands; or the usage error.
    std::vector<std::string> options;
    std::vector<std::string_view> operands;
    std::string usageError;
};

// Joins name and value with "=" whichever way the value was given, so "--count 3" and "--count=3"
// both read "--count=3". A flag has an empty value and reads "--quiet=".
std::vector<std::string> Found(const ParsedCommandLine& parsed) {
    std::vector<std::string> found;
    for (const GivenOption& option : parsed.options)
        found.push_back(std::string(option.name) + "=" + std::string(option.value));
    return found;
}

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

// Rows for help or an error also state that nothing else is handed over: {"a", "--count"} must
// leave the operands empty although "a" came first.
TEST_P(ParseCommandLineTest, SortsOptionsAndOperands) {
    const ParseCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments, kOptions);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(Found(parsed), c.options);
    EXPECT_EQ(parsed.operands, c.operands);
    EXPECT_EQ(parsed.usageError, c.usageError);
}

// The leftmost decisive argument settles the kind: "-h" before "--bogus" gives help, "--bogus"
// before "--help" an error.
const ParseCase kCases[] = {
    {"OperandsOnly", {"a", "b"}, Kind::Run, {}, {"a", "b"}, ""},
    {"ValueAsNextArgument", {"--count", "3", "a"}, Kind::Run, {"--count=3"}, {"a"}, ""},
    {"ValueAfterEquals", {"--count=3", "a"}, Kind::Run, {"--count=3"}, {"a"}, ""},
    {"EmptyValueAfterEquals", {"--count=", "a"}, Kind::Run, {"--count="}, {"a"}, ""},
    {"ValueHoldingEquals", {"--count==3"}, Kind::Run, {"--count==3"}, {}, ""},
    {"ValueThatLooksLikeAnOption", {"--count", "-5"}, Kind::Run, {"--count=-5"}, {}, ""},
    {"Flag", {"a", "--quiet"}, Kind::Run, {"--quiet="}, {"a"}, ""},
    {"InTheOrderGiven", {"--count", "1", "--count=2"}, Kind::Run, {"--count=1", "--count=2"}, {}, ""},
    {"DoubleDashEndsTheOptions", {"--", "--count", "--bogus", "-h"}, Kind::Run, {}, {"--count", "--bogus", "-h"}, ""},
    {"ASecondDoubleDashIsAnOperand", {"--", "--"}, Kind::Run, {}, {"--"}, ""},
    {"LoneDashIsAnOperand", {"-"}, Kind::Run, {}, {"-"}, ""},
    {"EmptyOperand", {""}, Kind::Run, {}, {""}, ""},
    {"Help", {"a", "--help"}, Kind::Help, {}, {}, ""},
    {"ShortHelp", {"-h", "--bogus"}, Kind::Help, {}, {}, ""},
    {"Version", {"--version", "a"}, Kind::Version, {}, {}, ""},
    {"HelpAfterDoubleDashIsAnOperand", {"--", "--help"}, Kind::Run, {}, {"--help"}, ""},
    {"UnknownOption", {"--bogus", "x"}, Kind::UsageError, {}, {}, "unknown option '--bogus'"},
    {"UnknownOptionWithValue", {"--bogus=3"}, Kind::UsageError, {}, {}, "unknown option '--bogus=3'"},
    {"UnknownShortOption", {"-x"}, Kind::UsageError, {}, {}, "unknown option '-x'"},
    {"PrefixOfAnOption", {"--coun=3"}, Kind::UsageError, {}, {}, "unknown option '--coun=3'"},
    {"WrongArgumentBeforeHelp", {"--bogus", "--help"}, Kind::UsageError, {}, {}, "unknown option '--bogus'"},
    {"MissingValue", {"a", "--count"}, Kind::UsageError, {}, {}, "option '--count' needs a value"},
    {"ValueForAFlag", {"--quiet=1"}, Kind::UsageError, {}, {}, "option '--quiet' takes no value"},
    {"ValueForHelp", {"--help=1"}, Kind::UsageError, {}, {}, "option '--help' takes no value"},
    {"ValueForVersion", {"--version=1"}, Kind::UsageError, {}, {}, "option '--version' takes no value"},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, ParseCommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::options
