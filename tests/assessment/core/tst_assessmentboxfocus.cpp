// The assessment program on a desktop with a window manager: when a box over a screen closes, the
// screen is on top again and has the keyboard, never the grey backdrop behind it.
#include "AssessmentFixture.h"
#include "DesktopBoxes.h"

#include "assessment/core/TestsMenuScreen.h"

class AssessmentBoxFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    // The tests menu's "Menu", answered Cancel: the test taker stays on the tests menu.
    void testsMenuComesBack()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 1); // one person, no test done yet
        QVERIFY(f.start());
        kivo::Prompt::setScripted(false);
        kivo::Navigator::instance().setShowFullScreen(true);
        f.startWindow->showMaximized(); // the backdrop, as the program shows it
        QVERIFY(xwindow::managed(f.startWindow.get()));
        assessmentState().CurrentStudent.StudentCode = QStringLiteral("SMIANN000ABC");
        Navigation::show(QStringLiteral("Form42"));
        AssessmentFixture::settle();
        QPointer<TestsMenuScreen> menu = qobject_cast<TestsMenuScreen *>(Navigation::current());
        QVERIFY(menu);
        menu->Timer1_Timer(); // its opening, without the wait
        QVERIFY(menu->frame()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), QStringLiteral("keyboard Form42, on top Form42"), 5000);

        DesktopBoxes answers;
        answers.answer(QStringLiteral("Exit assessment menu"), DesktopBoxes::click(QStringLiteral("Cancel")));
        AssessmentFixture::click("HotLabel7"); // Menu; returns when the box has closed
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), QStringList{QStringLiteral("Exit assessment menu: All the tests have not been "
                                                            "completed - are you sure that you want to exit ?")});
        QVERIFY(menu && Navigation::current() == menu);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), QStringLiteral("keyboard Form42, on top Form42"), 5000);
        QTRY_COMPARE(QApplication::activeWindow(), menu.data());
    }
};

QTEST_MAIN(AssessmentBoxFocusTest)
#include "tst_assessmentboxfocus.moc"
