// The module menu of the assessment program: texts, hints, the registered count, the options and
// Quit.
#include "AssessmentFixture.h"

#include "controls/bubbleframe/BubbleFrame.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QLocale>

// Drives the module menu with simulated pointer moves and clicks and checks its labels, the values
// it puts into assessmentState() and the way out to other screens or the shell. Each test first
// makes a database of a chosen size; most then call start(), which brings up Form77 with its count
// and difficulty values already read. One test shows the menu without start() to catch it before
// that reading. The hint line serves both the option hints and the registered count, so the order
// of pointer moves matters.
class ModuleMenuTest : public QObject
{
    Q_OBJECT

private:
    // Looked up afresh on each call, so no pointer is kept while screens change.
    static QLabel *hintLine() { return AssessmentFixture::screenChild<QLabel>("Label3"); }

private slots:
    void texts()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        // Fixed before start() so that the date on the menu is known: 5 March 2026 must appear day
        // first, as 05/03/2026.
        kivo::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        QVERIFY(f.start());
        const QList<QPair<const char *, QString>> labels = {
            {"Label2", "Test Module"}, {"Label4", "Version 5.13"}, {"Label6", "05/03/2026"}, {"Label3", ""}};
        for (const auto &[name, text] : labels) {
            QLabel *l = AssessmentFixture::screenChild<QLabel>(name);
            QVERIFY2(l, name);
            QCOMPARE(l->text(), text);
        }
        const QList<QPair<const char *, QString>> options = {
            {"HotLabel1", "Register first and then start KIVO Vavu test"},
            {"HotLabel2", "Already registered - go to KIVO Vavu test"},
            {"HotLabel13", "Quit"}};
        for (const auto &[name, caption] : options) {
            HotLabel *h = AssessmentFixture::screenChild<HotLabel>(name);
            QVERIFY2(h, name);
            QCOMPARE(h->Caption(), caption);
            // The options must sit inside the white frame, the area over which hints() expects a
            // hint to stay.
            QVERIFY(h->parentWidget()->objectName() == QStringLiteral("bfrMenu"));
        }
        QVERIFY(f.boxes().isEmpty());
        // The clock is shared by the whole process; left fixed, it would carry over into later
        // tests.
        kivo::Clock::reset();
    }

    void hints_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("hint");
        QTest::newRow("register") << "HotLabel1"
                                  << "Click on the top option to register your details and then begin your KIVO Vavu test.";
        QTest::newRow("log in") << "HotLabel2"
                                << "Click on the lower option if somebody else has entered your details for you or if "
                                   "you have already started the KIVO Vavu test.";
        QTest::newRow("quit") << "HotLabel13" << "Select Exit to leave the KIVO Vavu program";
    }
    // A hint stays over the white frame, goes over the grey background and gives way to the count
    // over the hint line itself.
    void hints()
    {
        QFETCH(QString, option);
        QFETCH(QString, hint);
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 3);
        QVERIFY(f.start());
        AssessmentFixture::hover(qPrintable(option));
        QCOMPARE(hintLine()->text(), hint);
        // Each move builds on the text left by the one before: the frame keeps the hint, the
        // background clears it, and the hint line then shows the count.
        AssessmentFixture::moveOver(AssessmentFixture::screenChild<BubbleFrame>("bfrMenu"), QPoint(40, 300));
        QCOMPARE(hintLine()->text(), hint);
        AssessmentFixture::moveOver(Navigation::current(), QPoint(0, 0));
        QCOMPARE(hintLine()->text(), QString());
        AssessmentFixture::moveOver(hintLine());
        QCOMPARE(hintLine()->text(), QStringLiteral("Number of students registered: 3"));
    }

    // Shows the menu without start(), so the first move finds no count yet and the text ends after
    // the colon.
    void countBeforeTheFirstOpeningIsEmpty()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 3);
        // Set by hand because start-up, which normally fills it, does not run here; the menu needs
        // it to reach the database.
        assessmentState().dataConnectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + f.database;
        Navigation::show("Form77");
        // Has to follow show() at once: the count is read half a second after opening.
        AssessmentFixture::moveOver(hintLine());
        QCOMPARE(hintLine()->text(), QStringLiteral("Number of students registered: "));
        QTRY_COMPARE_WITH_TIMEOUT(assessmentState().registeredCount, std::optional<qint64>(3), 3000);
        // The line is filled by a pointer move, so a second one is made once the count has
        // arrived.
        AssessmentFixture::moveOver(hintLine());
        QCOMPARE(hintLine()->text(), QStringLiteral("Number of students registered: 3"));
    }

    // Each option opens its screen; one not built yet says so and leads back to the menu, which
    // counts afresh.
    void optionsOpenTheirScreensAndComeBack_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("form");
        QTest::newRow("register") << "HotLabel1" << "Form13";
        QTest::newRow("log in") << "HotLabel2" << "Form80";
    }
    void optionsOpenTheirScreensAndComeBack()
    {
        QFETCH(QString, option);
        QFETCH(QString, form);
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        AssessmentFixture::click(qPrintable(option));
        QCOMPARE(Navigation::currentName(), form);
        if (Navigation::isRegistered(form))
            return; // a built screen is tested with its own screen
        QCOMPARE(AssessmentFixture::screenChild<QLabel>("lblNotice")->text(),
                 QStringLiteral("This part of the program is not available in this version."));
        // Added while the menu is away: 1 + 2 gives 3, whereas a count kept from the first opening
        // would still show 1.
        AssessmentFixture::addPeople(f.database, 2, 0);
        // The current screen is now the notice, where HotLabel1 leads back; on the menu the same
        // name opens registration.
        AssessmentFixture::click("HotLabel1");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        // Lets the reopened menu take its new count before the pointer asks for it.
        AssessmentFixture::openMenu();
        AssessmentFixture::moveOver(hintLine());
        QCOMPARE(hintLine()->text(), QStringLiteral("Number of students registered: 3"));
    }

    void quitReturnsToTheShell()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        QVERIFY(f.start());
        // Shows that the single launch found below comes from the click and not from start-up.
        QVERIFY(f.launched.isEmpty());
        AssessmentFixture::click("HotLabel13");
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched[0].program, f.program + "/KivoShell");
        // The same program and argument as after a refused launch, so the shell is called alike on
        // both ways out.
        QCOMPARE(f.launched[0].args, QStringList{"482"});
        QCOMPARE(f.exits, QList<int>{0});
        QVERIFY(!Navigation::current());
        QVERIFY(f.boxes().isEmpty());
    }

    void difficultyValuesAreRead()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        QVERIFY(f.start());
        const std::optional<kivo::ReasoningPValues> p = assessmentState().reasoningPValues;
        // Must come before the dereferences below, which are undefined on an empty optional.
        QVERIFY(p);
        QCOMPARE((*p)[0], 0.0);
        // Together with entry 0 this checks that values land at their own index: entry 56 holds
        // 0.56, so a shift by one place would show.
        QCOMPARE((*p)[56], 0.56);
        QVERIFY(f.boxes().isEmpty());
    }

    // A matrix bank short of items gives an error box and no values, never a level from half a bank.
    void shortBankIsReported()
    {
        AssessmentFixture f;
        // The third argument cuts the matrix bank to 40 items, while the two people stay
        // countable.
        AssessmentFixture::makeDatabase(f.database, 2, 40);
        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        QCOMPARE(assessmentState().reasoningPValues, std::nullopt);
        // The count is still read, so the failure of one reading does not take the other with it.
        QCOMPARE(assessmentState().registeredCount, std::optional<qint64>(2));
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes().first().title, QStringLiteral("Error"));
        QCOMPARE(f.boxes().first().icon, kivo::PromptIcon::Critical);
        // The error is reported without ending the program; the menu stays open.
        QVERIFY(f.exits.isEmpty());
    }

    void menuSetsTheStandardPointer()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        // Override cursors form a stack. With two on it, removing just one would bring back the
        // blank pointer, so the menu has to empty the stack.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QVERIFY(f.start());
        // Qt returns null here only when no override is left; the screen's own cursor is separate
        // and is checked next.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(Navigation::current()->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(ModuleMenuTest)
#include "tst_modulemenu.moc"
