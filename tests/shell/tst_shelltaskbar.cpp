// The shell's screens on a desktop with a window manager: the two password screens stay out of
// the task bar and the pager; the wait screen and the menu are listed.
#include "ShellFixture.h"
#include "XWindowState.h"

#include "shell/ReturnPasswordScreen.h"
#include "shell/StartPasswordScreen.h"
#include "shell/StartupMenu.h"
#include "shell/WaitScreen.h"

class ShellTaskBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void screens_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("listed");
        QTest::newRow("first password screen") << "frmPassword" << false;
        QTest::newRow("return password screen") << "frmShellPassword" << false;
        QTest::newRow("wait screen") << "frmMain" << true;
        QTest::newRow("menu") << "frmMenu" << true;
    }
    void screens()
    {
        QFETCH(QString, form);
        QFETCH(bool, listed);
        ShellFixture f;
        f.newSetting();
        std::unique_ptr<QWidget> screen;
        if (form == "frmPassword")
            screen = std::make_unique<StartPasswordScreen>();
        else if (form == "frmShellPassword")
            screen = std::make_unique<ReturnPasswordScreen>();
        else if (form == "frmMain")
            screen = std::make_unique<WaitScreen>();
        else
            screen = std::make_unique<StartupMenu>();
        QCOMPARE(screen->objectName(), form);
        screen->show();
        QVERIFY(xwindow::managed(screen.get()));
        QCOMPARE(xwindow::taskBarEntry(screen.get()), listed ? QStringLiteral("listed") : QStringLiteral("kept off"));
    }
};

QTEST_MAIN(ShellTaskBarTest)
#include "tst_shelltaskbar.moc"
