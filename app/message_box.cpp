#include "app/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace ostrel::app {

namespace {

MessageBox::Recorder* activeRecorder = nullptr;
// The question ask shows, while it is open.
QPointer<QMessageBox> openQuestion;

// Room in the title bar beside the caption, in lines of the title bar's font: the window's icon
// and its close button, on both sides of a centred caption, and the frame's padding.
constexpr int kTitleBarRoomInLines = 8;

// Qt makes a box only 50 pixels wider than its caption, where the window manager also puts the
// window's icon and buttons, so a short text left its caption cut ("Recor… match"). The box's
// layout gets a row as wide as the caption and that room.
void MakeRoomForCaption(QMessageBox& box) {
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = title.horizontalAdvance(box.windowTitle()) + kTitleBarRoomInLines * title.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The detail goes below the text, in the same label: the texts carry what the user typed, and
// only that label is never read as markup.
void SetTexts(QMessageBox& box, const QString& text, const QString& detail) {
    box.setTextFormat(Qt::PlainText);
    box.setText(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
}

}  // namespace

MessageBox::Recorder::Recorder() {
    activeRecorder = this;
}

MessageBox::Recorder::~Recorder() {
    if (activeRecorder == this) activeRecorder = nullptr;
}

void MessageBox::show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                      const QString& detail) {
    if (activeRecorder != nullptr) {
        activeRecorder->shown_.append({owner, icon, caption, text, detail});
        return;
    }
    QMessageBox box(icon, caption, QString(), QMessageBox::Ok, owner);
    SetTexts(box, text, detail);
    MakeRoomForCaption(box);
    box.exec();
}

bool MessageBox::ask(QWidget* owner, const QString& caption, const QString& text, const QString& detail,
                     const QString& first, const QString& second, QMessageBox::Icon icon) {
    if (activeRecorder != nullptr) {
        activeRecorder->shown_.append({owner, icon, caption, text, detail});
        return activeRecorder->answer_;
    }
    QMessageBox box(icon, caption, QString(), QMessageBox::NoButton, owner);
    SetTexts(box, text, detail);
    const QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* secondButton = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(secondButton);
    box.setEscapeButton(secondButton);
    MakeRoomForCaption(box);
    openQuestion = &box;
    box.exec();
    return box.clickedButton() == firstButton;
}

void MessageBox::closeQuestion() {
    if (openQuestion) openQuestion->reject();
}

}  // namespace ostrel::app
