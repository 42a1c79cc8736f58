#pragma once

#include <QString>

class QFileDialog;

namespace ostrel::app {

// Runs a file-open dialog. A test can give the answer of the next run in advance, so the dialog
// is not shown and no modal loop is entered.
class FileDialog {
public:
    // Runs dialog modally. Returns the full path of the file the user confirmed, or an empty
    // text when the user cancelled. A confirmed file stays selected, so the next run starts there.
    static QString chooseFile(QFileDialog& dialog);

    // The next chooseFile returns fileName at once; an empty fileName answers as Cancel does.
    static void setNextFileName(const QString& fileName);
};

}  // namespace ostrel::app
