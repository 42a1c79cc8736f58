#include "app/start_arguments.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include <QLineEdit>
#include <QWidget>

#include "app/core_text.h"
#include "app/path_field.h"
#include "session/start_arguments.h"

namespace ostrel::app {

namespace {

// The form's fields for POSITION, DEPTH and OUTPUT, in the order the files are given.
constexpr std::array<const char*, 3> kFileFields = {"posdata", "dptdata", "outdata"};

// The platform plugin Qt is told to use, by -platform NAME (which wins) or QT_QPA_PLATFORM.
std::optional<std::string> ChosenPlatform(std::span<const std::string> arguments, const Environment& environment) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform") return arguments[i + 1];
    }
    return environment("QT_QPA_PLATFORM");
}

bool IsSet(const Environment& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(std::span<const std::string> arguments, std::ostream& out) {
    const auto request = session::HelpOrVersionAsked(arguments);
    if (!request) return std::nullopt;
    if (*request == session::StartArguments::Request::Help) {
        session::PrintHelp(out);
    } else {
        session::PrintVersion(out);
    }
    return 0;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// An X11 or Wayland platform needs its server; any other (offscreen, a framebuffer, VNC) is Qt's
// to judge. Without a chosen platform Qt takes whichever of the two servers it finds.
bool DisplayAvailable(std::span<const std::string> arguments, const Environment& environment) {
    const std::string platform = ChosenPlatform(arguments, environment).value_or("");
    const std::string_view name = std::string_view(platform).substr(0, platform.find(':'));
    if (name == "xcb") return IsSet(environment, "DISPLAY");
    if (name.starts_with("wayland")) return IsSet(environment, "WAYLAND_DISPLAY");
    if (!name.empty()) return true;
    return IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY");
}

bool FillFileFields(QWidget& form, std::span<const std::string> files) {
    if (files.size() > kFileFields.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto* field = form.findChild<QLineEdit*>(QString::fromLatin1(kFileFields[i]));
        if (field == nullptr) return false;
        SetPathField(*field, files[i]);
    }
    return true;
}

}  // namespace ostrel::app
