#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "app/start_arguments.h"
#include "app/tform1.h"
#include "files/standard_streams.h"
#include "files/temporary_files.h"
#include "session/start_arguments.h"
#include "text/messages.h"

namespace {

// Logging out (SIGTERM, SIGHUP), Ctrl-C in the terminal that started the dialog or a soft CPU time
// limit (SIGXCPU) end it at once, as before, but without leaving an unfinished export's files
// beside the user's. A display that is lost ends the dialog through exit(), which removes them too.
extern "C" void RemoveUnfinishedFilesAndEnd(int signal) {
    ostrel::RemovePendingTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveUnfinishedFilesOnSignals() {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU})
        std::signal(signal, RemoveUnfinishedFilesAndEnd);
    // A write beyond the file size limit fails with its reason, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any file is opened, so that none takes the place of a closed stdout or stderr.
    ostrel::OpenClosedStandardStreams();
    RemoveUnfinishedFilesOnSignals();
    // Before the application exists, so that --help and --version need no display, and a missing
    // display is said in words and not by Qt's abort.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto exitCode = ostrel::app::AnswerHelpOrVersion(arguments, std::cout)) return *exitCode;
    if (!ostrel::app::DisplayAvailable(arguments)) {
        std::cerr << ostrel::message::kNoDisplay << '\n';
        return 1;
    }

    QApplication application(argc, argv);  // takes Qt's own options out of argc and argv
    // The bytes the system gave, not Qt's text of them: a file name need not be UTF-8.
    const std::vector<std::string> ownArguments(argv + 1, argv + argc);
    std::string usageError;
    const auto start = ostrel::session::ParseStartArguments(ownArguments, usageError);
    if (!start) {
        std::cerr << "ostrelconv: " << usageError << "; see --help\n";
        return 2;
    }
    ostrel::app::TForm1 Form1;
    if (!ostrel::app::FillFileFields(Form1, start->fields)) {
        std::cerr << "ostrelconv: the dialog has no field for the files given\n";
        return 1;
    }
    if (!start->filesToPlace.empty()) Form1.placeInputs(start->filesToPlace);
    Form1.show();
    return application.exec();
}
