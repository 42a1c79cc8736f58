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

    // Call before the first file dialog is made. Qt's own file dialog reads its history, last
    // folder, sidebar and view from the user's Qt-wide settings (QtProject.conf in the user's
    // settings folder) when it is made, and writes them back whenever one is destroyed, whatever
    // its options. Where those settings are files (Linux and other X11 and Wayland systems), the
    // user's Qt settings of this run go into a temporary folder that is removed when the program
    // ends: the dialog remembers its folder within the run, and nothing of it is written to the
    // home folder, by the program or by its tests.
    static void keepSettingsWithinTheRun();
};

}  // namespace ostrel::app
