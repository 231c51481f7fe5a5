// The administration program on a desktop with a window manager and a panel, under each of two
// common window managers: a quick double or triple click on a page's "Menu", which lies over the
// main menu's "Quit", goes back to the menu once and the program stays; a single click after the
// double-click interval then quits it. The pointer and the clicks are the X server's own (XTEST), as
// a user's hand makes them.
#include "AdminDesktop.h"
#include "QuickClicks.h"
#include "TestDesktop.h"

#include "platform/ProgramName.h"

class AdminDoubleClickTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QuickClicks::checkDesktop();
        kivo::nameProgram(QStringLiteral("KivoAdmin"), QString::fromLatin1(kDisplayName));
    }

    // A page's "Menu" over the main menu's "Quit": the clicks go back to the menu once, and the
    // program stays; one click later quits it.
    void menuOverQuit_data() { QuickClicks::addRows({QStringLiteral("lblCaption"), QStringLiteral("imgPicture")}); }
    void menuOverQuit()
    {
        const auto [wm, part, presses, gap] = QuickClicks::row();
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        openOnDesktop(f, QStringLiteral("frmMenu"), true);
        if (QTest::currentTestFailed())
            return;
        const QRect quit = QuickClicks::partOnScreen(Navigation::current(), "HotLabel13", part);
        showOnDesktop(f, QStringLiteral("Form2")); // the settings page, as the menu opens it
        if (QTest::currentTestFailed())
            return;
        auto *menu = AdminFixture::screenChild<HotLabel>("HotLabel1");
        const QRect both = QuickClicks::partOnScreen(Navigation::current(), "HotLabel1", part) & quit;
        QVERIFY2(!both.isEmpty(), "the page's Menu does not lie over the main menu's Quit");
        const QPoint spot = both.center();
        QuickClicks::pointAt(spot, menu);
        if (QTest::currentTestFailed())
            return;

        QuickClicks clicks(presses, gap, [] {
            return Navigation::currentName() == QStringLiteral("frmMenu") ? Navigation::current() : nullptr;
        });
        clicks.start();
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.settled(), qPrintable(clicks.state()), 10000);
        QStringList reached{QStringLiteral("Form2")};
        while (reached.size() < presses)
            reached << QStringLiteral("frmMenu");
        QCOMPARE(clicks.reached(), reached);
        QVERIFY2(clicks.quick(), qPrintable(clicks.gapsText()));
        qInfo("%s", qPrintable(clicks.gapsText()));
        // Back at the menu once; the program goes on.
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QCOMPARE(f.launched.size(), 0);
        QCOMPARE(f.exits, QList<int>());

        // A single click where the pointer stands is the menu's Quit.
        xinput::clickHere();
        QTRY_COMPARE(f.exits, QList<int>{0});
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched.first().args, QStringList{QStringLiteral("482")});
    }
};

QTEST_MAIN(AdminDoubleClickTest)
#include "tst_admindoubleclick.moc"
