#include "app/file_dialog.h"

#include <optional>

#include <QDialog>
#include <QFileDialog>
#include <QStringList>

namespace ostrel::app {

namespace {

std::optional<QString> nextFileName;

QString RunModally(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString FileDialog::chooseFile(QFileDialog& dialog) {
    QString chosen;
    if (nextFileName) {
        chosen = *nextFileName;
        nextFileName.reset();
    } else {
        chosen = RunModally(dialog);
    }
    if (!chosen.isEmpty()) dialog.selectFile(chosen);
    return chosen;
}

void FileDialog::setNextFileName(const QString& fileName) {
    nextFileName = fileName;
}

}  // namespace ostrel::app
