// The conversion dialog's Export on one pair, without a user: fills in the position file, the
// depth file and the output name, clicks Export and prints the status line, then the seconds from
// the click to the end of the export (Qt's start-up left out). bench/run.sh --dialog times it
// against the command line; run it with QT_QPA_PLATFORM=offscreen.
//
//   ostrel-dialog-export POSITION DEPTH OUTPUT

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <cstdio>

#include "app/message_box.h"
#include "app/tform1.h"

namespace {

bool FillIn(QWidget& form, const char* name, const QString& text) {
    auto* edit = form.findChild<QLineEdit*>(name);
    if (edit == nullptr) return false;
    edit->setText(text);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: ostrel-dialog-export POSITION DEPTH OUTPUT\n");
        return 2;
    }

    ostrel::app::TForm1 form;
    form.show();
    auto* status = form.findChild<QLabel*>("status");
    if (status == nullptr || !FillIn(form, "posdata", arguments[1]) || !FillIn(form, "dptdata", arguments[2]) ||
        !FillIn(form, "outdata", arguments[3])) {
        std::fprintf(stderr, "ostrel-dialog-export: the dialog has no posdata, dptdata, outdata or status\n");
        return 2;
    }

    // A message box is recorded instead of waiting for a click that nobody will make.
    const ostrel::app::MessageBox::Recorder messages;
    QElapsedTimer clock;
    QEventLoop running;
    QObject::connect(&form, &ostrel::app::TForm1::exportEnded, &running, &QEventLoop::quit);
    clock.start();
    form.Button1Click();
    running.exec();
    const double exportSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    for (const auto& shown : messages.shown()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shown.caption), qPrintable(shown.text));
    }
    std::printf("%s\n%.3f\n", qPrintable(status->text()), exportSeconds);
    return status->text() == QStringLiteral("Done") ? 0 : 1;
}
