#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace ostrel::app {

// Opens a control's context menu from the keyboard, with the Menu key and with Shift+F10, as
// Windows users expect: Qt on X11 knows only the Menu key, and only through the window system. The
// menu opens at the control's text cursor, for a list at its current row.
class KeyboardContextMenu : public QObject {
    Q_OBJECT

public:
    // Watches control for as long as control lives.
    explicit KeyboardContextMenu(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& control_;
};

}  // namespace ostrel::app
