#pragma once

#include <QObject>

class QEvent;
class QLineEdit;

namespace ostrel::app {

// Lets a file dragged from a file manager be dropped onto an edit control: the control's whole text
// becomes the file's full local path, as if the file had been chosen with the browse button.
// Drops of anything else are left to the edit control.
class LocalFileDrop : public QObject {
    Q_OBJECT

public:
    // Watches edit for as long as edit lives.
    explicit LocalFileDrop(QLineEdit& edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& edit_;
};

}  // namespace ostrel::app
