// Verbal reasoning test screen: the items shown for answer sequences, the response times, the saved
// words and times, the thank-you screen and F4.
#include "VerbalFixture.h"

#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "assessment/services/TestRecord.h"
#include "assessment/verbal/VerbalTestScreen.h"
#include "platform/Clock.h"
#include "platform/ProgramName.h"
#include "platform/ScreenTimer.h"
#include "platform/TenthsTimer.h"
#include "scoring/ScoreLoader.h"

#include <QGuiApplication>

// Plays the verbal test through mouse clicks and key presses and checks which items come up, what
// is stored and which screen follows. toTest() builds a new fixture and brings the screen to item
// 3, run() feeds it right and wrong answers and returns the path taken, and cell() reads back what
// was saved. The helpers find the screen through Navigation, so toTest() has to come first. The
// clock is manual, so the response times come from what a test advances it by.
class VerbalTestTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VerbalFixture> f;

    // Null as soon as another kind of screen is current; run() relies on this to see that the test
    // has ended.
    static VerbalTestScreen *screen() { return qobject_cast<VerbalTestScreen *>(Navigation::current()); }

    // The practice passed, the title card's second click: the test screen with its first item.
    void toTest(const QString &flags = "10000")
    {
        f = std::make_unique<VerbalFixture>();
        {
            kivo::Connection c;
            c.openFile(f->database);
            // The first character of flags goes to Reasoning and the second to VerbalIQ, so the
            // default "10000" sets Reasoning to 1 and leaves VerbalIQ at 0. This has to be written
            // before the tests menu is opened below.
            c.execute("UPDATE People SET Reasoning = ?r, VerbalIQ = ?v WHERE StudentCode = ?c",
                      {{"r", flags.mid(0, 1).toInt()}, {"v", flags.mid(1, 1).toInt()},
                       {"c", QString::fromLatin1(VerbalFixture::kCode)}});
            // Item 3 offers its link word a second time, in small letters.
            c.execute("UPDATE VerbalIQ_Items SET Dist1 = 'link3' WHERE rowid = 3");
        }
        f->toTestsMenu();
        f->openVerbalTest();
        verbalState().InVerbalPractice = false; // as after the practice
        VerbalFixture::click("HotLabel2");
        QVERIFY(screen());
        // With the timer off and its handler called by hand, the first item appears at once and a
        // late tick cannot disturb the answers.
        screen()->timer1()->setEnabled(false);
        screen()->Timer1_Timer();
        QCOMPARE(screen()->shownItem(), 3);
    }

    // Chooses the link word (right) or another word (wrong) and presses OK.
    static void answer(bool right)
    {
        // Word 1 of an item is its link word. A right choice must match it exactly, while a wrong
        // one must differ even with case ignored; otherwise item 3, which shows "Link3" and
        // "link3", could be answered with the near copy.
        VerbalItemPanel *panel = screen()->panel();
        const QString link = verbalState().bank.word(screen()->shownItem(), 1);
        for (int k = 0; k < 6; ++k) {
            const QString caption = panel->wordButton(k)->Caption();
            if (right ? caption == link : caption.compare(link, Qt::CaseInsensitive) != 0) {
                QTest::mouseClick(panel->wordButton(k), Qt::LeftButton);
                break;
            }
        }
        VerbalFixture::pressOk(panel);
    }

    // Answers "R"/"W" in turn; the items shown, in order, and the one on screen afterwards
    // ("end" once the test has ended).
    static QString run(const QString &answers)
    {
        QStringList shown;
        for (QChar a : answers) {
            if (a == u' ')
                continue;
            // If answers are left over after the test has ended, the marker text makes the
            // comparison fail instead of letting answer() use a null screen.
            if (!screen() || screen()->shownItem() == 0)
                return shown.join(u',') + QStringLiteral(" !too many answers");
            shown << QString::number(screen()->shownItem());
            answer(a == u'R');
        }
        shown << (screen() && screen()->shownItem() ? QString::number(screen()->shownItem()) : QStringLiteral("end"));
        return shown.join(u',');
    }

    static QVariant cell(const QString &table, const QString &column)
    {
        // A new connection reads what reached the working database, not what the screen holds in
        // memory. Table and column names go into the text because SQL parameters stand for values
        // alone.
        kivo::Connection c;
        c.openFile(assessmentState().workingDatabasePath);
        return c.scalar(QStringLiteral("SELECT [%1] FROM %2 WHERE StudentCode = ?c").arg(column, table),
                        {{"c", QString::fromLatin1(VerbalFixture::kCode)}});
    }

private slots:
    void initTestCase() { kivo::nameProgram(QStringLiteral("KivoTest"), QStringLiteral("KIVO Vavu")); }
    void init()
    {
        kivo::Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        kivo::TenthsTimer::useManualClock(true);
    }
    void cleanup()
    {
        // The fixture goes first, while the clocks it ran under are still in place. Qt stacks
        // override cursors and one restore removes one of them, hence the loop.
        f.reset();
        kivo::Clock::reset();
        kivo::TenthsTimer::useManualClock(false);
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void itemsShown_data()
    {
        // The rows pin down the path. Items 3 to 12 are probes, and the first wrong one decides
        // where the main part starts: 3 leads to 13, 5 to 27, 7 to 40, and none wrong to 79. From
        // there three right in a row skip two items (81 to 84), and three wrong in a row go back
        // nine (29 to 20). The last entry is the item left on show, or "end".
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("shown");
        const QString probes = "RRRRRRRRRR ";
        QTest::newRow("ten right probes, then a jump") << probes + "RRR" << "3,4,5,6,7,8,9,10,11,12,79,80,81,84";
        QTest::newRow("first probe wrong; three wrong at 13 go on at 16; ended at the tenth main answer")
            << "W WWWWWWWWWW" << "3,13,14,15,16,17,18,19,20,21,22,end";
        QTest::newRow("probes 3..6 right, 7 wrong") << "RRRRW" << "3,4,5,6,7,40";
        // Item 5 wrong starts the main part at 27. Three wrong there give 29 - 9 = 20, and three
        // right on 20 to 22 give 25. After 26 the items 27 to 29 are used up, so 30 follows.
        QTest::newRow("drop-back to 20, given 27..29 skipped later")
            << "RRW WWW RRRRR" << "3,4,5,27,28,29,20,21,22,25,26,30";
        // Three wrong on 34 to 36 point to 36 - 9 = 27, which was already given, so the next lower
        // item, 26, is shown.
        QTest::newRow("drop-back onto a given 27 goes on at 26")
            << "RRW RWRRR WWW" << "3,4,5,27,28,29,30,31,34,35,36,26";
        QTest::newRow("right answer on 102 ends") << probes + "RRR RRR RRR RRR RWRR"
                                                  << "3,4,5,6,7,8,9,10,11,12,79,80,81,84,85,86,89,90,91,94,95,96,99,"
                                                     "100,101,102,end";
        QTest::newRow("third right in a row on 100 ends") << probes + "RRR RRR RRR RRW WRRR"
                                                           << "3,4,5,6,7,8,9,10,11,12,79,80,81,84,85,86,89,90,91,94,"
                                                              "95,96,97,98,99,100,end";
        QTest::newRow("wrong on 102, not the third in a row, ends") << probes + "RRR RRR RRR RRR RWRW"
                                                                   << "3,4,5,6,7,8,9,10,11,12,79,80,81,84,85,86,89,"
                                                                      "90,91,94,95,96,99,100,101,102,end";
        // The third wrong in a row takes precedence over the end at 102: 102 - 9 = 93, an item the
        // jump from 91 to 94 had left out.
        QTest::newRow("third wrong in a row on 102 drops back") << probes + "RRR RRR RRR RRR RWWW"
                                                                << "3,4,5,6,7,8,9,10,11,12,79,80,81,84,85,86,89,90,"
                                                                   "91,94,95,96,99,100,101,102,93";
        QTest::newRow("four of six wrong before the tenth main answer go on")
            << "W RWWRWW RRWW" << "3,13,14,15,16,17,18,19,20,21,22,end";
    }
    void itemsShown()
    {
        QFETCH(QString, answers);
        QFETCH(QString, shown);
        toTest();
        QCOMPARE(run(answers), shown);
    }

    // What the run stores: words and times of the items shown, "---" and 0 for the rest.
    void savedRecord()
    {
        toTest();
        screen()->Timer1_Timer(); // no second first item
        QCOMPARE(screen()->shownItem(), 3);
        // Item 3: OK without a word does nothing, the clock runs on; "link3" is not "Link3".
        kivo::TenthsTimer::advanceManualClock(2000);
        VerbalFixture::pressOk(screen()->panel());
        QCOMPARE(screen()->shownItem(), 3);
        // With the 2000 ms before the empty OK this makes the 50 tenths expected for item 3; a
        // clock restarted by that OK would give 30.
        kivo::TenthsTimer::advanceManualClock(3000);
        VerbalFixture::pressWord(screen()->panel(), "link3");
        VerbalFixture::pressOk(screen()->panel());
        QCOMPARE(screen()->shownItem(), 13);
        // Times are cut to whole tenths, not rounded: 99 ms is stored as 0, and the 1234 ms below
        // as 12.
        kivo::TenthsTimer::advanceManualClock(99);
        answer(true); // 13 right, within the first tenth
        kivo::TenthsTimer::advanceManualClock(1234);
        answer(false); // 14 wrong
        QCOMPARE(screen()->shownItem(), 15);
        // These eight bring the main answers to ten, which ends the test. The clock stands still
        // meanwhile, so item 22 is expected with time 0.
        QCOMPARE(run("WWWWWWWW"), "15,16,17,18,19,20,21,22,end");
        VerbalFixture::settle();
        QCOMPARE(Navigation::currentName(), QString("Form49"));

        QCOMPARE(cell("People", "VerbalIQ").toInt(), 1);
        QCOMPARE(cell("People", "VerbalIQ_Date").toString(), QString("2026-03-09"));
        auto expectRow = [](int n, const QString &requested, const QString &chosen, int time) {
            QCOMPARE(cell("VerbalIQ", QStringLiteral("Requested%1").arg(n)).toString(), requested);
            QCOMPARE(cell("VerbalIQ", QStringLiteral("Chosen%1").arg(n)).toString(), chosen);
            QCOMPARE(cell("VerbalIQ_Times", QStringLiteral("Time%1").arg(n)).toInt(), time);
        };
        expectRow(1, "---", "---", 0);
        expectRow(2, "---", "---", 0);
        expectRow(3, "Link3", "link3", 50);
        for (int n = 4; n <= 12; ++n)
            expectRow(n, "---", "---", 0);
        expectRow(13, "Link13", "Link13", 0);
        // The wrong word is whichever fitting button answer() met first, so it is taken from
        // testRecord() and then checked to differ from the link word.
        expectRow(14, "Link14", testRecord().ChosenWord[14], 12);
        QVERIFY(testRecord().ChosenWord[14] != "Link14");
        expectRow(22, "Link22", testRecord().ChosenWord[22], 0);
        for (int n : {23, 50, 102})
            expectRow(n, "---", "---", 0);
        QCOMPARE(testRecord().ItemMark[3], QString("F"));
    }

    // After "Thank you" the tests menu offers the three remaining tests; the test mode is as it was.
    void thankYouThenTestsMenu()
    {
        toTest();
        assessmentState().TestMode = QStringLiteral("FAST");
        QCOMPARE(run("W WWWWWWWWWW"), "3,13,14,15,16,17,18,19,20,21,22,end");
        VerbalFixture::settle();
        auto *thanks = qobject_cast<ThankYouScreen *>(Navigation::current());
        QVERIFY(thanks);
        QCOMPARE(assessmentState().TestMode, QString("FAST"));
        thanks->Timer1_Timer();
        VerbalFixture::settle();
        auto *menu = qobject_cast<TestsMenuScreen *>(Navigation::current());
        QVERIFY(menu);
        menu->Timer1_Timer();
        // One digit per label, in order. Reasoning was set to 1 by toTest() and VerbalIQ by the
        // run just saved, so the first two are off and the other three on.
        QString enabled;
        for (const char *name : {"HotLabel1", "HotLabel2", "HotLabel3", "HotLabel4", "HotLabel5"})
            enabled += VerbalFixture::screenChild(name)->isEnabled() ? u'1' : u'0';
        QCOMPARE(enabled, QString("00111"));
    }

    // F4 saves nothing.
    void f4SavesNothing()
    {
        toTest();
        QCOMPARE(run("RRRRW"), "3,4,5,6,7,40");
        QTest::keyClick(screen(), Qt::Key_F4);
        VerbalFixture::settle();
        QCOMPARE(Navigation::currentName(), QString("Form42"));
        QCOMPARE(cell("People", "VerbalIQ").toInt(), 0);
        QVERIFY(cell("VerbalIQ", "Requested3").isNull());
    }

    // A run answered as the first scoring example is scored from the rows it saved.
    void scoredFromTheSavedRows()
    {
        toTest();
        // Ten probes and fifteen main answers, all right, make the 25 checked below. The run ends
        // at 101, the third right answer of the last group, because two skipped items would lead
        // past 102.
        QCOMPARE(run("RRRRRRRRRR RRR RRR RRR RRR RRR"),
                 "3,4,5,6,7,8,9,10,11,12,79,80,81,84,85,86,89,90,91,94,95,96,99,100,101,end");
        kivo::Connection c;
        c.openFile(f->database);
        const std::optional<kivo::VerbalScore> score =
            kivo::scoreVerbal(c, QString::fromLatin1(VerbalFixture::kCode), kivo::loadVerbalNorms(c));
        QVERIFY(score);
        QCOMPARE(score->right, 25);
        QCOMPARE(score->VerbalTotal, 99);
        QCOMPARE(score->VerbalLevel, 5);
    }
};

QTEST_MAIN(VerbalTestTest)
#include "tst_verbaltest.moc"
