#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

class QEvent;
class QLineEdit;
class QPoint;

namespace ostrel::app {

// A path as it arrives from elsewhere, made a path again: without the line breaks before and
// after it (a line copied from a terminal or a mail) and then without the double quotes around it
// ("Copy as path" on Windows). Anything else stays, blanks and quotes within included.
QString PastedPath(const QString& pasted);

// Makes every paste into a path field insert PastedPath of what was copied: Paste keys, Paste in
// the field's context menu, and the X selection with the middle button. Typed text stays as typed.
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
