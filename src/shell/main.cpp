// KivoShell: the menu shell that the user starts. It checks the date format, settles the data
// folder, asks for the administrator's password and starts one of the two modules.
#include "shell/ShellState.h"
#include "shell/WaitScreen.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kProgramName));
    QApplication::setQuitOnLastWindowClosed(false); // the road ends the program, not its windows

    ShellState &s = shellState();
    s.programFolder = QCoreApplication::applicationDirPath();
    s.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));

    WaitScreen window;
    QObject::connect(&window, &WaitScreen::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.Form_Load();
    window.show();
    return app.exec();
}
