#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace ostrel::app {

// Every message box of the dialog goes through here: a modal box owned by the dialog, wide enough
// for its whole caption. While a Recorder exists, boxes are recorded instead of shown and return
// at once, so a test never waits in a modal loop.
class MessageBox {
public:
    struct Shown {
        const QWidget* owner;
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QString detail;  // shown below the text, after an empty line; empty when there is none
    };

    class Recorder {
    public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

        const QList<Shown>& shown() const { return shown_; }
        // The answer every question gets while this recorder exists: the first one when true.
        void answerQuestionsWith(bool first) { answer_ = first; }

    private:
        friend class MessageBox;
        QList<Shown> shown_;
        bool answer_ = false;
    };

    // A box with a single OK button. Returns when the user has dismissed it.
    static void show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                     const QString& detail = {});

    // A question with two answers, the second one the default and the answer of Escape. True when
    // the user chose the first one.
    static bool ask(QWidget* owner, const QString& caption, const QString& text, const QString& detail,
                    const QString& first, const QString& second, QMessageBox::Icon icon = QMessageBox::Question);
    // Closes the question ask shows, if one is open, as the user's Escape would.
    static void closeQuestion();
};

}  // namespace ostrel::app
