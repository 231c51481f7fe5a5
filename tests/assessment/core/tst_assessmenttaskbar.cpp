// The assessment program on a desktop with a window manager: every screen but the start window
// stays out of the task bar and the pager (the window manager's skip states, as a panel reads
// them); the start window, the program's backdrop, is listed.
#include "AssessmentFixture.h"
#include "XWindowState.h"

class AssessmentTaskBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void screensAreKeptOffTheTaskBar_data()
    {
        QTest::addColumn<QString>("form");
        // The module menu, registration, login, tests menu and thank-you screen; the tests' title
        // cards, practice and test screens. Left out: the verbal title card and the word tests'
        // practice screens, which go back to the tests menu at once without their item banks (the
        // word tests' test screens stand for their practice screens: one class each).
        for (const char *form : {"Form77", "Form13", "Form80", "Form42", "Form49", "Form20", "Form16", "Form812",
                                 "Form813", "Form25", "Form27", "Form35", "Form37", "Form45", "Form46", "Form47"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void screensAreKeptOffTheTaskBar()
    {
        QFETCH(QString, form);
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        Navigation::show(form);
        AssessmentFixture::settle();
        QPointer<kivo::ScreenBase> screen = Navigation::current();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), form);
        QTRY_VERIFY_WITH_TIMEOUT(!screen || xwindow::isManaged(screen), 5000);
        QVERIFY2(screen, qPrintable(form + " ended before the window manager took it on"));
        QCOMPARE(xwindow::taskBarEntry(screen), QStringLiteral("kept off"));
        // Out of the task bar, the screen still takes the keyboard.
        QTRY_COMPARE(QApplication::activeWindow(), screen.data());
    }

    void startWindowIsListed()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        f.startWindow->show();
        QVERIFY(xwindow::managed(f.startWindow.get()));
        QCOMPARE(xwindow::taskBarEntry(f.startWindow.get()), QStringLiteral("listed"));
    }
};

QTEST_MAIN(AssessmentTaskBarTest)
#include "tst_assessmenttaskbar.moc"
