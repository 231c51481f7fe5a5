// KivoShell: the menu shell that the user starts. It checks the date format, settles the data
// folder, asks for the administrator's password and starts one of the two modules.
#include "shell/ShellState.h"
#include "shell/WaitScreen.h"
#include "platform/ProgramName.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kivo::nameProgram(QString::fromLatin1(kProgramName), QString::fromLatin1(kProgramName));
    QApplication::setQuitOnLastWindowClosed(false); // the road ends the program, not its windows

    // The road, with the program folder and command line, comes with its module after the first paint.
    WaitScreen window;
    QObject::connect(&window, &WaitScreen::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.Form_Load();
    window.show();
    return app.exec();
}
