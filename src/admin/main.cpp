// KivoAdmin: the administration and reports program. The menu shell starts it with the launch
// argument; anything else sends the user back to the shell.
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/core/Form8.h"
#include "common/DbUiPrompt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivoAdmin"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kDisplayName));
    QApplication::setQuitOnLastWindowClosed(false); // screens replace one another

    kivo::wireDbUiToPrompt(); // Abort in a database box ends the program without the shell
    registerAdminScreens();

    Form8 form8(QApplication::arguments().mid(1));
    if (!form8.Form_Load())
        return 0;
    form8.showMaximized();
    return app.exec();
}
