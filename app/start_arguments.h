#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>

class QWidget;

namespace ostrel::app {

// Prints the help or the version when the arguments after the program name ask for either and
// returns the exit code; nothing when they do not. Called before the application exists, so
// neither needs a display.
std::optional<int> AnswerHelpOrVersion(std::span<const std::string> arguments, std::ostream& out);

// The value of an environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// Whether Qt has a display to open the window on, from the arguments after the program name
// (-platform NAME) and the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY). Without one
// Qt would abort the program; asked before the application exists.
bool DisplayAvailable(std::span<const std::string> arguments, const Environment& environment = ProcessEnvironment);

// Puts the files into the form's posdata, dptdata and outdata fields, in that order; false when
// the form lacks one of the fields needed.
bool FillFileFields(QWidget& form, std::span<const std::string> files);

}  // namespace ostrel::app
