#pragma once
// The administration program on a desktop with a window manager (run_x_test.sh, TestDesktop.h): the
// backdrop shown as the program shows it, then a screen over it, and real boxes from here on. For
// tests of what a user's hand does on the program's screens.

#include "AdminFixture.h"
#include "DesktopBoxes.h"

// Shows `form` (full screen, as the program does) over the backdrop, and waits until the window
// manager has it on top of the program's windows.
inline void showOnDesktop(AdminFixture &f, const QString &form)
{
    kivo::Prompt::setScripted(false);
    kivo::Navigator::instance().setShowFullScreen(true);
    f.startWindow->showMaximized();
    QVERIFY(xwindow::managed(f.startWindow.get()));
    Navigation::show(form);
    AdminFixture::settle();
    QCOMPARE(Navigation::currentName(), form);
    QTRY_VERIFY2_WITH_TIMEOUT(DesktopBoxes::desktop().endsWith(", on top " + form),
                              qPrintable(DesktopBoxes::desktop()), DesktopBoxes::kDesktopWait);
}

// Starts the program on a database of one person, as the shell starts it, and shows `form`; with
// `buildPictures` the screens show the pictures the build made.
inline void openOnDesktop(AdminFixture &f, const QString &form, bool buildPictures = false)
{
    AdminFixture::makeDatabase(f.database, 1);
    QVERIFY(f.start());
    if (buildPictures)
        adminState().programFolder = QStringLiteral(KIVO_PROGRAM_DIR);
    showOnDesktop(f, form);
}
