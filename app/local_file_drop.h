#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>

class QEvent;
class QLineEdit;

namespace ostrel::app {

// Lets a file dragged from a file manager be dropped onto an edit control: the control's whole text
// becomes the file's full local path, as if the file had been chosen with the browse button.
// Several files dropped together, and a folder (a day's survey folder), go to placeSeveral (the
// paths' bytes), which puts each where it belongs. Drops of anything else are left to the edit
// control.
class LocalFileDrop : public QObject {
    Q_OBJECT

public:
    using PlaceSeveral = std::function<void(const std::vector<std::string>& paths)>;

    // Watches edit for as long as edit lives.
    LocalFileDrop(QLineEdit& edit, PlaceSeveral placeSeveral);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& edit_;
    PlaceSeveral placeSeveral_;
};

}  // namespace ostrel::app
