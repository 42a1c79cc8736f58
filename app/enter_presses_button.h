#pragma once

#include <QObject>

class QAbstractButton;
class QEvent;

namespace ostrel::app {

// Lets Enter and Return press a button that has the focus, as Space does. Qt gives those keys to
// a dialog box's default button only, and the form is no dialog box; users on Windows expect
// Enter to press the focused button.
class EnterPressesButton : public QObject {
    Q_OBJECT

public:
    // Watches button for as long as button lives.
    explicit EnterPressesButton(QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton& button_;
};

}  // namespace ostrel::app
