#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ostrel::cli {

// What `ostrelconv-cli inspect` returns to the shell.
namespace inspect_exit_code {
inline constexpr int kPassed = 0;       // every check passed, or the echogram was written
inline constexpr int kCheckFailed = 1;  // a check failed, or there was nothing to draw
inline constexpr int kCannotRead = 2;   // a file cannot be read or written, or bad arguments
inline constexpr int kWarned = 3;       // every check passed, some with a warning
}  // namespace inspect_exit_code

std::string_view InspectHelpText();

// Runs `ostrelconv-cli inspect` with the arguments after "inspect" and returns its exit code.
int RunInspect(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace ostrel::cli
