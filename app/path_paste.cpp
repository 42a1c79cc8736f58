#include "app/path_paste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QString>

#include "app/core_text.h"
#include "session/pasted_path.h"

namespace ostrel::app {

namespace {

// Ctrl+Shift+Insert pastes the X selection where the keys follow X11's conventions, as Qt's own
// fields do; every other Paste key pastes the clipboard.
QClipboard::Mode PasteKeyMode(const QKeyEvent& key) {
    const bool selectionKey =
        key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return selectionKey && QGuiApplication::clipboard()->supportsSelection() ? QClipboard::Selection
                                                                             : QClipboard::Clipboard;
}

// Paste in a field's own menu. Qt names none of the menu's items, so Paste is found by its text as
// the field words it in the user's language (the text before the shortcut).
QAction* PasteAction(const QMenu& menu) {
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == paste) return action;
    }
    return nullptr;
}

}  // namespace

PathPaste::PathPaste(QLineEdit& edit) : QObject(&edit), edit_(edit) {
    edit.installEventFilter(this);
}

bool PathPaste::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &edit_ || edit_.isReadOnly()) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (!key.matches(QKeySequence::Paste)) return false;
            paste(PasteKeyMode(key));
            return true;
        }
        case QEvent::ContextMenu: showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
        case QEvent::MouseButtonRelease:
            // The press has already put the cursor where the selection goes.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection()) {
                return false;
            }
            edit_.deselect();
            paste(QClipboard::Selection);
            return true;
        default: return false;
    }
}

void PathPaste::paste(QClipboard::Mode mode) {
    edit_.insert(FromCore(session::PastedPath(ToCore(QGuiApplication::clipboard()->text(mode)))));
}

// The field's own menu, with its Paste going through PastedPath.
void PathPaste::showContextMenu(const QPoint& at) {
    QMenu* menu = edit_.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* pasteAction = PasteAction(*menu)) {
        disconnect(pasteAction, &QAction::triggered, &edit_, nullptr);
        connect(pasteAction, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
    }
    menu->popup(at);
}

}  // namespace ostrel::app
