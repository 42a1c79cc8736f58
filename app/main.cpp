#include <QApplication>

#include "app/tform1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ostrel::app::TForm1 Form1;
    Form1.show();
    return application.exec();
}
