#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel::app {

// Prints the help or the version when the arguments after the program name ask for either and
// returns the exit code; nothing when they do not. Called before the application exists, so
// neither needs a display.
std::optional<int> AnswerHelpOrVersion(std::span<const std::string_view> arguments, std::ostream& out);

// The files the dialog opens with: POSITION, DEPTH and OUTPUT, as many as given.
struct FileArguments {
    QStringList files;
    QString usageError;  // empty when the arguments are fine
};

// The arguments after the program name, once the application has taken its own options out.
FileArguments ParseFileArguments(const QStringList& arguments);

// Puts the files into the form's posdata, dptdata and outdata fields, in that order; false when
// the form lacks one of the fields needed.
bool FillFileFields(QWidget& form, const QStringList& files);

}  // namespace ostrel::app
