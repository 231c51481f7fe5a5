#pragma once
// The administration program on a desktop with a window manager (run_x_test.sh, TestDesktop.h), on
// the pictures the build made: the backdrop shown as the program shows it, then a screen over it
// with the keyboard. For tests of what a user's hand does on the program's screens.

#include "AdminFixture.h"
#include "DesktopBoxes.h"

inline void showOnDesktop(AdminFixture &f, const QString &form)
{
    adminState().programFolder = QStringLiteral(KIVO_PROGRAM_DIR);
    kivo::Prompt::setScripted(false);
    kivo::Navigator::instance().setShowFullScreen(true);
    f.startWindow->showMaximized();
    QVERIFY(xwindow::managed(f.startWindow.get()));
    Navigation::show(form);
    AdminFixture::settle();
    QCOMPARE(Navigation::currentName(), form);
    QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + form + ", on top " + form,
                              DesktopBoxes::kDesktopWait);
}
