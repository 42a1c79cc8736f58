#pragma once

#include <functional>

#include <QString>

class QFileDialog;

namespace ostrel::app {

// Runs a file dialog. A test can answer the next run in advance: the dialog, set up as it would
// show, is given to the answer instead of being shown, and no modal loop is entered.
class FileDialog {
public:
    // What the user confirms in a dialog set up as given; empty for Cancel.
    using Answer = std::function<QString(const QFileDialog& dialog)>;

    // Runs dialog modally. Returns the full path of the file or folder the user confirmed, or an
    // empty text when the user cancelled.
    static QString chooseFile(QFileDialog& dialog);

    // The next chooseFile returns what answer returns for its dialog.
    static void answerNextWith(Answer answer);
    // The next chooseFile returns fileName at once; an empty fileName answers as Cancel does.
    static void setNextFileName(const QString& fileName);

    // Call before the first file dialog is made. Qt's own file dialog reads its history, last
    // folder, sidebar and view from the user's Qt-wide settings (QtProject.conf in the user's
    // settings folder) when it is made, and writes them back whenever one is destroyed, whatever
    // its options. Where those settings are files (Linux and other X11 and Wayland systems), the
    // user's Qt settings of this run go into a temporary folder that is removed when the program
    // ends: nothing of the dialog is written to the home folder, by the program or by its tests.
    static void keepSettingsWithinTheRun();
};

}  // namespace ostrel::app
