/*
 * Turns a plain Enter or Return on one button into a click, filtering the key before the button
 * sees it.
 */
#include "app/enter_presses_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace ostrel::app {

EnterPressesButton::EnterPressesButton(QAbstractButton& button) : QObject(&button), button_(button) {
    button.installEventFilter(this);
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &button_ || event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter goes on to the
    // button.
    if (!enter || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // A held key presses the button once.
    if (!key.isAutoRepeat()) button_.click();
    return true;
}

}  // namespace ostrel::app
