// The road module: everything of the shell after its first paint. The wait screen opens it when its
// timer fires, so that the settings, database, password and menu code and their libraries do not
// load before the black screen is painted.
#include "shell/ShellRoad.h"
#include "shell/ShellState.h"

#include <QCoreApplication>

extern "C" Q_DECL_EXPORT bool kivoRunShellRoad()
{
    ShellState &s = shellState();
    s.programFolder = QCoreApplication::applicationDirPath();
    s.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    return runShellRoad();
}
