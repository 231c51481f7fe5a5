// KivoTest: the assessment program. The menu shell starts it with the launch argument; anything
// else sends the user back to the shell.
#include "assessment/core/AssessmentScreens.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentStartWindow.h"
#include "common/DbUiPrompt.h"
#include "platform/ProgramName.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kivo::nameProgram(QStringLiteral("KivoTest"), QString::fromLatin1(kAssessmentDisplayName));
    QApplication::setQuitOnLastWindowClosed(false); // screens replace one another

    kivo::wireDbUiToPrompt(); // Abort in a database box ends the program without the shell
    registerAssessmentScreens();

    AssessmentStartWindow startWindow(QApplication::arguments().mid(1));
    if (!startWindow.Form_Load())
        return 0;
    startWindow.showMaximized();
    return app.exec();
}
