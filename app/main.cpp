#include "app/main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Form1 window;
    window.show();
    const int status = app.exec();
    // The record is written once the window has gone, however the loop ended.
    window.Form_Terminate();
    return status;
}
