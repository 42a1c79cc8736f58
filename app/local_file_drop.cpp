#include "app/local_file_drop.h"

#include <utility>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "app/core_text.h"
#include "app/path_field.h"

namespace ostrel::app {

namespace {

// The paths of the dragged files that are local files, as the bytes the file manager sent: a
// file URL carries a name that is not UTF-8 as percent-encoded bytes, which decoding into text
// would replace.
std::vector<std::string> LocalFilePaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
#ifdef Q_OS_WIN
        paths.push_back(ToCore(QDir::toNativeSeparators(url.toLocalFile())));
#else
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        paths.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
#endif
    }
    return paths;
}

bool IsFolder(const std::string& path) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).isDir();
}

// Only the paths are taken, so the drop is a copy: a file manager must never delete the files
// after a move.
bool AcceptAsCopy(QDropEvent& event) {
    if (!(event.possibleActions() & Qt::CopyAction) || LocalFilePaths(event.mimeData()).empty()) return false;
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
            const std::vector<std::string> paths = LocalFilePaths(drop.mimeData());
            if (paths.size() == 1 && !IsFolder(paths.front())) {
                SetPathField(edit_, paths.front());
            } else {
                placeSeveral_(paths);
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace ostrel::app
