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

namespace ostrel::app {

namespace {

bool IsLineBreak(QChar character) {
    return character == QLatin1Char('\n') || character == QLatin1Char('\r');
}

// A path as it arrives from elsewhere, made a path again: without the line breaks before and
// after it (a line copied from a terminal or a mail) and then without the double quotes around it
// ("Copy as path" on Windows). Anything else stays, blanks and quotes within included.
QString PastedPath(const QString& pasted) {
    qsizetype first = 0;
    qsizetype end = pasted.size();
    while (first < end && IsLineBreak(pasted[first])) ++first;
    while (end > first && IsLineBreak(pasted[end - 1])) --end;
    const QStringView path = QStringView(pasted).mid(first, end - first);
    const QChar quote = QLatin1Char('"');
    const bool quoted = path.size() >= 2 && path.front() == quote && path.back() == quote;
    return (quoted ? path.mid(1, path.size() - 2) : path).toString();
}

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
    edit_.insert(PastedPath(QGuiApplication::clipboard()->text(mode)));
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
