#include "app/local_file_drop.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace ostrel::app {

namespace {

// The path of the first dragged file when it is a local file; empty otherwise.
QString LocalFilePath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    return QDir::toNativeSeparators(urls.first().toLocalFile());
}

// Only the path is taken, so the drop is a copy: a file manager must never delete the file
// after a move.
bool AcceptAsCopy(QDropEvent& event) {
    if (!(event.possibleActions() & Qt::CopyAction) || LocalFilePath(event.mimeData()).isEmpty()) return false;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}  // namespace

LocalFileDrop::LocalFileDrop(QLineEdit& edit) : QObject(&edit), edit_(edit) {
    edit.setAcceptDrops(true);
    edit.installEventFilter(this);
}

bool LocalFileDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &edit_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: return AcceptAsCopy(*static_cast<QDropEvent*>(event));  // both derive from QDropEvent
        case QEvent::Drop: {
            auto& drop = *static_cast<QDropEvent*>(event);
            if (!AcceptAsCopy(drop)) return false;
            edit_.setText(LocalFilePath(drop.mimeData()));
            return true;
        }
        default: return false;
    }
}

}  // namespace ostrel::app
