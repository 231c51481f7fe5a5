// Main menu of the administration program: enable rules, notices, hints, screens, manuals, Quit.
#include "AdminFixture.h"

#include "admin/core/MainMenu.h"
#include "platform/Clock.h"

namespace {

// Runs the main menu inside the test process: the tests make a database, start the program through
// the fixture, act on the menu's buttons by object name and compare what the screen, the message
// boxes, the launches and the exits then show. The number of people reaches the menu only through
// Timer1_Timer, which the tests call themselves where they need the count, so what they check
// before that call is the uncounted state. The viewing flag and the count live in adminState(),
// which the menu and the tests share. The helpers look at the current screen only, so they must be
// called again after a change of screen.
const QStringList kAll = {"HotLabel1", "HotLabel2", "HotLabel3", "HotLabel4", "HotLabel5", "HotLabel6",
                          "HotLabel7", "HotLabel8", "HotLabel11", "HotLabel12", "HotLabel13", "HotLabel14"};

// Walks kAll from front to back, so the result has that order and the expected lists must be
// written in it. A button that is not on the screen is left out just as a disabled one is.
QStringList enabledButtons()
{
    QStringList on;
    for (const QString &name : kAll) {
        HotLabel *h = AdminFixture::screenChild<HotLabel>(qPrintable(name));
        if (h && h->isEnabled())
            on << name;
    }
    return on;
}

// A label that is not there gives a marker instead of an empty string; otherwise the rows that
// expect no text would pass without the label.
QString text(const char *label)
{
    QLabel *l = AdminFixture::screenChild<QLabel>(label);
    return l ? l->text() : QStringLiteral("<missing>");
}

} // namespace

class AdminMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Two rules that add up. Viewing only takes away buttons 2, 3, 4, 5, 6 and 14; nobody
    // registered takes away 1, 3, 5, 7 and 14. With both, only 8, 11, 12 and 13 are left, and
    // these four stay enabled in every row.
    void enableMatrix_data()
    {
        QTest::addColumn<bool>("viewing");
        QTest::addColumn<int>("people");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("viewingText");
        QTest::addColumn<QString>("warningText");
        const QString viewing = "Database for Viewing only";
        const QString warning = "Because no students are registered some menu options are temporarily disabled.";
        QTest::newRow("working database, nobody registered")
            << false << 0
            << QStringList{"HotLabel2", "HotLabel4", "HotLabel6", "HotLabel8", "HotLabel11", "HotLabel12", "HotLabel13"}
            << "" << warning;
        QTest::newRow("working database, people registered") << false << 3 << kAll << "" << "";
        QTest::newRow("viewing, nobody registered")
            << true << 0 << QStringList{"HotLabel8", "HotLabel11", "HotLabel12", "HotLabel13"} << viewing
            << warning;
        QTest::newRow("viewing, people registered")
            << true << 3
            << QStringList{"HotLabel1", "HotLabel7", "HotLabel8", "HotLabel11", "HotLabel12", "HotLabel13"}
            << viewing << "";
    }
    void enableMatrix()
    {
        QFETCH(bool, viewing);
        QFETCH(int, people);
        QFETCH(QStringList, enabled);
        QFETCH(QString, viewingText);
        QFETCH(QString, warningText);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, people);
        QVERIFY(f.start());
        // Set after the start and before the menu is shown anew, so that the new menu finds the
        // flag when it sets up its buttons and its viewing text.
        adminState().viewing = viewing; // as the archiving screen leaves it
        Navigation::show("frmMenu");
        AdminFixture::settle();
        auto *menu = qobject_cast<MainMenu *>(Navigation::current());
        QVERIFY(menu);
        QCOMPARE(text("lblViewingMode"), viewingText);
        // Before the count only the viewing rule applies, even with nobody registered: a working
        // database with 0 people has all 12 buttons here and 7 after the tick below.
        QCOMPARE(enabledButtons().size(), viewing ? 6 : 12); // the count comes a second later
        menu->Timer1_Timer();
        QCOMPARE(enabledButtons(), enabled);
        QCOMPARE(text("lblWarning"), warningText);
        // An optional, so a counted 0 differs from "not counted yet"; the rows with nobody
        // registered need that difference.
        QCOMPARE(adminState().personCount, std::optional<int>(people));
    }

    // A count that fails is taken as 0 people: the user gets the box, and after Ignore the menu
    // stays, with the buttons that need people disabled.
    void countFailureIsShownAndIgnored()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 3);
        QVERIFY(f.start());
        {
            // The table goes only after the start has succeeded, so it is the menu's count that
            // meets the error. The block closes this connection before the menu counts.
            kivo::Connection c;
            c.openFile(f.database);
            c.execute("DROP TABLE People");
        }
        auto *menu = qobject_cast<MainMenu *>(Navigation::current());
        menu->Timer1_Timer(); // the fixture answers the database box with Ignore
        QVERIFY(!f.boxes().isEmpty());
        QCOMPARE(f.boxes().first().buttons, kivo::PromptButtons::AbortRetryIgnore);
        QCOMPARE(adminState().personCount, std::optional<int>(0));
        QVERIFY(!AdminFixture::screenChild<HotLabel>("HotLabel1")->isEnabled());
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
    }

    void texts()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 3);
        // The clock must stand still before the start, because the menu writes its date while it
        // is being shown. Day 7 and month 3 differ, so a swapped order would show up as
        // 03/07/2026.
        kivo::Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        QVERIFY(f.start());
        kivo::Clock::reset();
        QCOMPARE(text("Label2"), QStringLiteral("Administration and Reports Menu"));
        QCOMPARE(text("Label6"), QStringLiteral("07/03/2026"));
        auto *frame2 = AdminFixture::screenChild<QGroupBox>("Frame2");
        QCOMPARE(frame2->title(), QStringLiteral("KIVO Vavu Documentation"));
        // The documentation box is white inside, as the buttons on it are.
        const QImage box = frame2->grab().toImage();
        // The sample lies 6 pixels in from the right edge, halfway down: in a box 300 wide and 200
        // high that is the point (294, 100).
        QCOMPARE(QColor(box.pixel(box.width() - 6, box.height() / 2)), QColor(Qt::white));
        // Paired with kAll by position, not by number: kAll has no HotLabel9 or HotLabel10, so
        // index 8, the administrator's manual, belongs to HotLabel11. A change to one list needs
        // the same change in the other.
        const QStringList captions = {"Reports", "Import from file", "Delete individuals", "Register individuals",
                                      "Fine tuning", "Settings", "Scores summary", "Archiving",
                                      "Administrator's Manual (htm)", "Software Guide (htm)", "Quit", "Security"};
        for (int i = 0; i < kAll.size(); ++i)
            QCOMPARE(AdminFixture::screenChild<HotLabel>(qPrintable(kAll[i]))->Caption(), captions[i]);
    }

    void hints()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 3);
        QVERIFY(f.start());
        auto *menu = qobject_cast<MainMenu *>(Navigation::current());
        // The last step points at (5, 5) and needs bare background there.
        menu->resize(1400, 1000); // a screen larger than the frame: grey all round
        QLabel *hint = AdminFixture::screenChild<QLabel>("Label3");
        QCOMPARE(hint->text(), QString());
        // The bottom row of options stands on one line, Security included.
        for (const char *name : {"HotLabel7", "HotLabel14"})
            QCOMPARE(AdminFixture::screenChild<HotLabel>(name)->y(), AdminFixture::screenChild<HotLabel>("HotLabel3")->y());

        // Within the first second nobody has been counted yet.
        AdminFixture::moveOver(hint);
        // The hint line answers the pointer itself, with the number of people; until the count is
        // made, nothing follows the colon.
        QCOMPARE(hint->text(), QStringLiteral("Number of students registered: "));
        menu->Timer1_Timer();
        AdminFixture::moveOver(hint);
        QCOMPARE(hint->text(), QStringLiteral("Number of students registered: 3"));

        // Compares the line with the menu's own table of hints, which shows that each button
        // reaches its own entry but not that the wording is right; the literal text after the loop
        // pins one of them.
        for (const QString &name : kAll) {
            if (name == "HotLabel14")
                continue;
            AdminFixture::hover(qPrintable(name));
            QCOMPARE(hint->text(), MainMenu::hintFor(name));
        }
        AdminFixture::hover("HotLabel1");
        QCOMPARE(hint->text(),
                 QStringLiteral("View the automatically generated reports for each student; these may be printed out."));
        AdminFixture::hover("HotLabel14"); // Security has no hint: the line keeps the last one
        QCOMPARE(hint->text(), MainMenu::hintFor("HotLabel1"));
        // The gap between a button's picture and its caption is not hot: no hint from there.
        auto *reports = AdminFixture::screenChild<HotLabel>("HotLabel2");
        QPixmap drawn(48, 48); // the test's program folder has no pictures
        drawn.fill(Qt::darkGreen);
        reports->setPicture(drawn);
        QWidget *picture = reports->findChild<QWidget *>(QStringLiteral("imgPicture"));
        QWidget *caption = reports->findChild<QWidget *>(QStringLiteral("lblCaption"));
        // Makes sure that the gap is wide enough for the next step: with the picture ending at x =
        // 50, the pointer goes to 52, which must still be left of the caption.
        QVERIFY(picture->isVisible() && picture->geometry().right() + 2 < caption->geometry().left());
        AdminFixture::pointAt(reports, QPoint(picture->geometry().right() + 2, caption->geometry().center().y()));
        // The pointer is now inside HotLabel2, yet the line still shows the hint of HotLabel1; had
        // the gap been hot, it would have changed.
        QCOMPARE(hint->text(), MainMenu::hintFor("HotLabel1"));
        AdminFixture::hoverCaption(reports);
        QCOMPARE(hint->text(), MainMenu::hintFor("HotLabel2"));
        // Puts a known hint back first, so that "kept" over the white frame and "cleared" over the
        // background can be told apart.
        AdminFixture::hover("HotLabel1");
        AdminFixture::moveOver(AdminFixture::screenChild<QFrame>("Frame1")); // the white frame keeps it too
        QCOMPARE(hint->text(), MainMenu::hintFor("HotLabel1"));
        AdminFixture::moveOver(menu, QPoint(5, 5)); // the grey background clears it
        QCOMPARE(hint->text(), QString());
    }

    void screensAndBack()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        const QList<QPair<const char *, QString>> options = {
            {"HotLabel4", "Form10"}, {"HotLabel8", "Form60"}, {"HotLabel5", "Form15"},
            {"HotLabel2", "Form41"}, {"HotLabel1", "Form5"},  {"HotLabel6", "Form2"},
            {"HotLabel3", "Form9"},  {"HotLabel7", "Form36"}, {"HotLabel14", "Form20"}};
        // Ten rounds of nine options make 90 trips out and back, enough for screens that are not
        // deleted to pile up in the window counts below.
        for (int round = 0; round < 10; ++round) {
            for (const auto &[button, form] : options) {
                AdminFixture::click(button);
                QCOMPARE(Navigation::currentName(), form);
                // The same object name is "Reports" on the main menu; the click goes to whichever
                // screen is current, so the check of the name just before matters.
                AdminFixture::click("HotLabel1"); // every screen's "Menu"
                QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
            }
        }
        // One screen (and the start window) exist after all those round trips.
        int visibleScreens = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            visibleScreens += w->isVisible() ? 1 : 0;
        QCOMPARE(visibleScreens, 1);
        // Waits, because the old screens may go only once the event loop runs again; the visible
        // count above needs no such wait.
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), 2); // the old ones are deleted
        QVERIFY(f.launched.isEmpty());
    }

    // Quit starts the shell with the return argument, then exits with 0 and leaves no current
    // screen. The exit is recorded, not carried out, so the test can go on and look.
    void quitReturnsToShell()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database);
        QVERIFY(f.start());
        AdminFixture::click("HotLabel13");
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched[0].program, f.program + "/KivoShell");
        QCOMPARE(f.launched[0].args, QStringList{"482"});
        QCOMPARE(f.exits, QList<int>{0});
        QVERIFY(!Navigation::current());
    }

    void manuals_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("administrator's manual") << QByteArray("HotLabel11")
                                                << "Manuals/KIVO Vavu Administrators Manual 2nd Ed v04.htm";
        QTest::newRow("software guide") << QByteArray("HotLabel12") << "Manuals/KIVO_Ruza_Software_Guide_V5.1 Series.htm";
    }
    void manuals()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, file);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database);
        QVERIFY(f.start());
        QList<QUrl> opened;
        // The handler below holds this by reference, so setting it to false later changes the
        // answer without installing another handler.
        bool handlerPresent = true;
        kivo::DocumentOpener::setHandler([&](const QUrl &url) {
            opened << url;
            return handlerPresent;
        });

        // Missing file: the "Err=" box, then the error, and the menu stays.
        AdminFixture::click(button.constData());
        // The first box gives the error number and the second the message, in that order; both
        // manuals share the second text, so the rows need no column for it.
        QCOMPARE(f.boxes().size(), 2);
        QCOMPARE(f.boxes()[0].text, QStringLiteral("Err= 2 0"));
        QCOMPARE(f.boxes()[0].icon, kivo::PromptIcon::None);
        QCOMPARE(f.boxes()[1].text, QStringLiteral("File not found (trying to load Software User Guide)"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QVERIFY(opened.isEmpty());

        // Present: opened with the desktop's program, nothing shown.
        QDir().mkpath(f.program + "/Manuals");
        // An empty file is enough, since the menu is only expected to find it and hand its address
        // on.
        QFile manual(f.program + "/" + file);
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        // The boxes add up from click to click, so the two from the missing file must go before
        // "nothing shown" can be checked.
        kivo::Prompt::clearShown();
        AdminFixture::click(button.constData());
        QVERIFY(f.boxes().isEmpty());
        // Exactly one address in the list also shows that the click on the missing file opened
        // nothing.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(f.program + "/" + file)});

        // No program for the file type: only the "Can't open the Manual" box.
        handlerPresent = false;
        AdminFixture::click(button.constData());
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].title, QStringLiteral("Can't open the Manual"));
        QCOMPARE(f.boxes()[0].icon, kivo::PromptIcon::Information);
        QCOMPARE(f.boxes()[0].text,
                 QStringLiteral("To view the PDF manuals you need to download and install the Adobe \u00AE Acrobat "
                                "Reader \u00AE from the Adobe website at https://www.adobe.com/acrobat/pdf-reader.html"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));

        // The address is a setting.
        f.writeIni("[SETTINGS]\ndatabase_sharepath=\npdfreaderaddress=https://reader.example/get\n");
        kivo::Prompt::clearShown();
        AdminFixture::click(button.constData());
        QVERIFY(f.boxes()[0].text.endsWith(" from the Adobe website at https://reader.example/get"));
    }
};

QTEST_MAIN(AdminMenuTest)
#include "tst_adminmenu.moc"
