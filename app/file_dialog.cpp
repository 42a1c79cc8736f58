#include "app/file_dialog.h"

#include <utility>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace ostrel::app {

namespace {

FileDialog::Answer nextAnswer;

// Qt's file dialog can leave its completion list open behind it: a file chosen with Enter in the
// list completes the name, which opens the list again as the dialog closes. Left open, the list
// would take the keys meant for the window below and type them into the hidden dialog.
void CloseCompletionLists(const QFileDialog& dialog) {
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>()) completer->popup()->hide();
}

QString RunModally(QFileDialog& dialog) {
    const int result = dialog.exec();
    CloseCompletionLists(dialog);
    if (result != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString FileDialog::chooseFile(QFileDialog& dialog) {
    if (nextAnswer) return std::exchange(nextAnswer, nullptr)(dialog);
    return RunModally(dialog);
}

void FileDialog::answerNextWith(Answer answer) {
    nextAnswer = std::move(answer);
}

void FileDialog::setNextFileName(const QString& fileName) {
    answerNextWith([fileName](const QFileDialog&) { return fileName; });
}

void FileDialog::keepSettingsWithinTheRun() {
    // Removed at exit, after the last dialog has written to it.
    static const QTemporaryDir settings;
    // Without a temporary folder, Qt's own place is left as it is.
    if (settings.isValid()) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

}  // namespace ostrel::app
