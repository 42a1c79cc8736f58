#include "app/keyboard_context_menu.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ostrel::app {

namespace {

bool AsksForContextMenu(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace

KeyboardContextMenu::KeyboardContextMenu(QWidget& control) : QObject(&control), control_(control) {
    control.installEventFilter(this);
}

bool KeyboardContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &control_ || event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!AsksForContextMenu(key)) return false;
    if (key.isAutoRepeat()) return true;
    // Where Qt puts the menu of the Menu key: a list answers with its current row, in the
    // coordinates of its viewport, as a scroll area's context menus are.
    const QPoint at = control_.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(&control_);
    const QWidget& area = scrollArea != nullptr ? *scrollArea->viewport() : control_;
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, area.mapToGlobal(at), key.modifiers());
    QApplication::sendEvent(&control_, &menu);
    return true;
}

}  // namespace ostrel::app
