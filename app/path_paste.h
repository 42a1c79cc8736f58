#pragma once

#include <QClipboard>
#include <QObject>

class QEvent;
class QLineEdit;
class QPoint;

namespace ostrel::app {

// Makes every paste into a path field insert the path in what was copied, without the line breaks,
// blanks and double quotes around it (session::PastedPath): Paste keys, Paste in the field's
// context menu, and the X selection with the middle button. Typed text stays as typed.
class PathPaste : public QObject {
    Q_OBJECT

public:
    // Watches edit for as long as edit lives.
    explicit PathPaste(QLineEdit& edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paste(QClipboard::Mode mode);
    void showContextMenu(const QPoint& at);

    QLineEdit& edit_;
};

}  // namespace ostrel::app
