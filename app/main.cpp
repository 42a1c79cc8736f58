#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include <QApplication>

#include "app/start_arguments.h"
#include "app/tform1.h"
#include "files/standard_streams.h"
#include "files/temporary_files.h"

namespace {

// Logging out (SIGTERM, SIGHUP) or Ctrl-C in the terminal that started the dialog end it at once,
// as before, but without leaving an unfinished export's files beside the user's. A display that
// is lost ends the dialog through exit(), which removes them too.
extern "C" void RemoveUnfinishedFilesAndEnd(int signal) {
    ostrel::RemovePendingTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveUnfinishedFilesOnSignals() {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) std::signal(signal, RemoveUnfinishedFilesAndEnd);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any file is opened, so that none takes the place of a closed stdout or stderr.
    ostrel::OpenClosedStandardStreams();
    RemoveUnfinishedFilesOnSignals();
    // Before the application exists, so that --help and --version need no display.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto exitCode = ostrel::app::AnswerHelpOrVersion(arguments, std::cout)) return *exitCode;

    QApplication application(argc, argv);  // takes Qt's own options out of the arguments
    const ostrel::app::FileArguments start = ostrel::app::ParseFileArguments(QApplication::arguments().mid(1));
    if (!start.usageError.isEmpty()) {
        std::cerr << "ostrelconv: " << start.usageError.toStdString() << "; see --help\n";
        return 2;
    }
    ostrel::app::TForm1 Form1;
    if (!ostrel::app::FillFileFields(Form1, start.files)) {
        std::cerr << "ostrelconv: the dialog has no field for the files given\n";
        return 1;
    }
    Form1.show();
    return application.exec();
}
