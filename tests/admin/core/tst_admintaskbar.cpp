// The administration program on a desktop with a window manager: the main menu, the settings page
// and the registration screen stay out of the task bar and the pager; the other screens and the
// start window, the program's backdrop, are listed.
#include "AdminFixture.h"
#include "XWindowState.h"

#include <QPointer>

class AdminTaskBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void screens_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("listed");
        QTest::newRow("main menu") << "frmMenu" << false;
        QTest::newRow("settings") << "Form2" << false;
        QTest::newRow("registration") << "Form10" << false;
        QTest::newRow("results") << "Form5" << true;
        QTest::newRow("import") << "Form41" << true;
    }
    void screens()
    {
        QFETCH(QString, form);
        QFETCH(bool, listed);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 2);
        QVERIFY(f.start());
        Navigation::show(form);
        AdminFixture::settle();
        QPointer<kivo::ScreenBase> screen = Navigation::current();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), form);
        QTRY_VERIFY_WITH_TIMEOUT(!screen || xwindow::isManaged(screen), 5000);
        QVERIFY2(screen, qPrintable(form + " ended before the window manager took it on"));
        QCOMPARE(xwindow::taskBarEntry(screen), listed ? QStringLiteral("listed") : QStringLiteral("kept off"));
    }

    void startWindowIsListed()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 2);
        QVERIFY(f.start());
        f.startWindow->show();
        QVERIFY(xwindow::managed(f.startWindow.get()));
        QCOMPARE(xwindow::taskBarEntry(f.startWindow.get()), QStringLiteral("listed"));
    }
};

QTEST_MAIN(AdminTaskBarTest)
#include "tst_admintaskbar.moc"
