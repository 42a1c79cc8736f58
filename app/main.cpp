#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "app/core_text.h"
#include "app/start_arguments.h"
#include "app/tform1.h"
#include "session/start_arguments.h"
#include "text/messages.h"

int main(int argc, char* argv[]) {
    // Before the application exists, so that --help and --version need no display, and a missing
    // display is said in words and not by Qt's abort.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto exitCode = ostrel::app::AnswerHelpOrVersion(arguments, std::cout)) return *exitCode;
    if (!ostrel::app::DisplayAvailable(arguments)) {
        std::cerr << ostrel::message::kNoDisplay << '\n';
        return 1;
    }

    QApplication application(argc, argv);  // takes Qt's own options out of the arguments
    std::vector<std::string> ownArguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        ownArguments.push_back(ostrel::app::ToCore(argument));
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
