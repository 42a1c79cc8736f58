#include "app/start_arguments.h"

#include <array>

#include <QLineEdit>
#include <QWidget>

#include "version/version.h"

namespace ostrel::app {

namespace {

// The form's fields for POSITION, DEPTH and OUTPUT, in the order the files are given.
constexpr std::array<const char*, 3> kFileFields = {"posdata", "dptdata", "outdata"};

bool LooksLikeOption(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
}

std::string_view HelpText() {
    return R"(Usage: ostrelconv [POSITION [DEPTH [OUTPUT]]]

Opens the conversion dialog, which converts a survey run's position file and
depth file into a raw survey file (.raw) and a sounding file (.bin) when its
Export button is clicked. Files given here fill the dialog's fields in this
order; nothing is converted before Export.

  POSITION  the position file (.csv), or a catalog (.log) of position files
  DEPTH     the depth file (.csv), or a catalog (.log) of depth files
  OUTPUT    the output base name, without folder or extension

Options:
  -h, --help     show this text and exit
      --version  show the program name and version and exit

The dialog also takes Qt's own options, such as -platform NAME. ostrelconv-cli
does the same conversion without a dialog.
)";
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(std::span<const std::string_view> arguments, std::ostream& out) {
    for (const std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << HelpText();
            return 0;
        }
        if (argument == "--version") {
            out << "ostrelconv " << kVersion << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

FileArguments ParseFileArguments(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (LooksLikeOption(argument)) return {{}, QStringLiteral("unknown option '%1'").arg(argument)};
    }
    if (arguments.size() > static_cast<qsizetype>(kFileFields.size())) {
        return {{}, QStringLiteral("expected at most POSITION DEPTH OUTPUT, got %1 arguments").arg(arguments.size())};
    }
    return {arguments, {}};
}

bool FillFileFields(QWidget& form, const QStringList& files) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        auto* field = form.findChild<QLineEdit*>(QString::fromLatin1(kFileFields[static_cast<std::size_t>(i)]));
        if (field == nullptr) return false;
        field->setText(files[i]);
    }
    return true;
}

}  // namespace ostrel::app
