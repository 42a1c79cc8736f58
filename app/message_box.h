#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace ostrel::app {

// Every message box of the dialog goes through here: a modal box with a single OK button, owned
// by the dialog. While a Recorder exists, boxes are recorded instead of shown and return at once,
// so a test never waits in a modal loop.
class MessageBox {
public:
    struct Shown {
        const QWidget* owner;
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };

    class Recorder {
    public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

        const QList<Shown>& shown() const { return shown_; }

    private:
        friend class MessageBox;
        QList<Shown> shown_;
    };

    // Returns when the user has dismissed the box.
    static void show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text);
};

}  // namespace ostrel::app
