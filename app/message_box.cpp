#include "app/message_box.h"

namespace ostrel::app {

namespace {

MessageBox::Recorder* activeRecorder = nullptr;

}  // namespace

MessageBox::Recorder::Recorder() {
    activeRecorder = this;
}

MessageBox::Recorder::~Recorder() {
    if (activeRecorder == this) activeRecorder = nullptr;
}

void MessageBox::show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    if (activeRecorder != nullptr) {
        activeRecorder->shown_.append({owner, icon, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    // The texts carry what the user typed; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ostrel::app
