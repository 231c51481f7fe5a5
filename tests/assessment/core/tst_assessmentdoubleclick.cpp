// The assessment program on a desktop with a window manager and a panel, under each of two common
// window managers: a quick double or triple click on the registration screen's "Cancel", whose
// caption lies over the module menu's "Already registered", goes back to the module menu once and
// opens nothing more; a single click after the double-click interval then opens the login screen.
// The pointer and the clicks are the X server's own (XTEST), as a user's hand makes them.
#include "AssessmentFixture.h"
#include "DesktopBoxes.h"
#include "QuickClicks.h"
#include "TestDesktop.h"

#include "assessment/core/SelfRegistrationScreen.h"
#include "platform/ProgramName.h"

class AssessmentDoubleClickTest : public QObject
{
    Q_OBJECT

private:
    // `form` on the desktop over the backdrop, on top.
    static void openScreen(const QString &form)
    {
        Navigation::show(form);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), form);
        QTRY_VERIFY2_WITH_TIMEOUT(DesktopBoxes::desktop().endsWith(", on top " + form),
                                  qPrintable(DesktopBoxes::desktop()), DesktopBoxes::kDesktopWait);
    }

private slots:
    void initTestCase()
    {
        QuickClicks::checkDesktop();
        kivo::nameProgram(QStringLiteral("KivoTest"), QString::fromLatin1(kAssessmentDisplayName));
    }

    void cancelOverAlreadyRegistered_data() { QuickClicks::addRows({QStringLiteral("lblCaption")}); }
    void cancelOverAlreadyRegistered()
    {
        const auto [wm, part, presses, gap] = QuickClicks::row();
        QCOMPARE(TestDesktop::use(wm), QString());
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        QVERIFY(f.start());
        assessmentState().programFolder = QStringLiteral(KIVO_PROGRAM_DIR); // the build's pictures
        kivo::Navigator::instance().setShowFullScreen(true);
        f.startWindow->showMaximized(); // the backdrop, as the program shows it
        QVERIFY(xwindow::managed(f.startWindow.get()));
        openScreen(QStringLiteral("Form77"));
        if (QTest::currentTestFailed())
            return;
        AssessmentFixture::openMenu();
        const QRect alreadyRegistered = QuickClicks::partOnScreen(Navigation::current(), "HotLabel2", "imgPicture");
        openScreen(QStringLiteral("Form13"));
        if (QTest::currentTestFailed())
            return;
        qobject_cast<SelfRegistrationScreen *>(Navigation::current())->Timer1_Timer(); // its opening
        const QRect both = QuickClicks::partOnScreen(Navigation::current(), "HotLabel1", part) & alreadyRegistered;
        QVERIFY2(!both.isEmpty(), "Cancel does not lie over the module menu's Already registered");
        QuickClicks::pointAt(both.center(), AssessmentFixture::screenChild<HotLabel>("HotLabel1"));
        if (QTest::currentTestFailed())
            return;

        QuickClicks clicks(presses, gap, [] {
            return Navigation::currentName() == QStringLiteral("Form77") ? Navigation::current() : nullptr;
        });
        clicks.start();
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.settled(), qPrintable(clicks.state()), 10000);
        QStringList reached{QStringLiteral("Form13")};
        while (reached.size() < presses)
            reached << QStringLiteral("Form77");
        QCOMPARE(clicks.reached(), reached);
        QVERIFY2(clicks.quick(), qPrintable(clicks.gapsText()));
        qInfo("%s", qPrintable(clicks.gapsText()));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77")); // back at the menu once

        // A single click where the pointer stands is Already registered's.
        xinput::clickHere();
        QTRY_COMPARE(Navigation::currentName(), QStringLiteral("Form80"));
        QCOMPARE(f.exits, QList<int>());
    }
};

QTEST_MAIN(AssessmentDoubleClickTest)
#include "tst_assessmentdoubleclick.moc"
