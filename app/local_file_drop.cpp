#include "app/local_file_drop.h"

#include <utility>

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "app/core_text.h"

namespace ostrel::app {

namespace {

// The paths of the dragged files that are local files.
QStringList LocalFilePaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

// Only the paths are taken, so the drop is a copy: a file manager must never delete the files
// after a move.
bool AcceptAsCopy(QDropEvent& event) {
    if (!(event.possibleActions() & Qt::CopyAction) || LocalFilePaths(event.mimeData()).isEmpty()) return false;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}  // namespace

LocalFileDrop::LocalFileDrop(QLineEdit& edit, PlaceSeveral placeSeveral)
    : QObject(&edit), edit_(edit), placeSeveral_(std::move(placeSeveral)) {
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
            const QStringList paths = LocalFilePaths(drop.mimeData());
            if (paths.size() == 1) {
                edit_.setText(paths.first());
            } else {
                std::vector<std::string> several;
                for (const QString& path : paths) several.push_back(ToCore(path));
                placeSeveral_(several);
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace ostrel::app
