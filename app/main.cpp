#include <iostream>
#include <string_view>
#include <vector>

#include <QApplication>

#include "app/start_arguments.h"
#include "app/tform1.h"

int main(int argc, char* argv[]) {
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
