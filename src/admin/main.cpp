// KivoAdmin: the administration and reports program. The menu shell starts it with the launch
// argument; anything else sends the user back to the shell.
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/core/AdminStartWindow.h"
#include "common/DbUiPrompt.h"
#include "platform/ProgramName.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kivo::nameProgram(QStringLiteral("KivoAdmin"), QString::fromLatin1(kDisplayName));
    QApplication::setQuitOnLastWindowClosed(false); // screens replace one another

    kivo::wireDbUiToPrompt(); // Abort in a database box ends the program without the shell
    registerAdminScreens();

    AdminStartWindow startWindow(QApplication::arguments().mid(1));
    if (!startWindow.Form_Load())
        return 0;
    startWindow.showMaximized();
    return app.exec();
}
