// Word construction: the title card's answer time and warning, the slots and grid, the practice with its
// feedback and count, and the test's items, times, blocks and save.
#include "WordConstructionFixture.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/wordconstruction/WordConstructionPracticeScreen.h"
#include "assessment/wordconstruction/WordConstructionTestScreen.h"
#include "platform/InputGate.h"

#include <QLabel>
#include <QTimer>

// Plays the word construction title card, practice and test through clicks on the grid, slots and
// arrow, and checks the sounds, the order of items and the saved row. A test first creates the
// fixture F, which sets up the database, sounds, clock and random seed and puts the clocks back
// when it goes out of scope. openPractice() or openTest() then brings a screen to its first item,
// and answer() and run() carry the test screen on to its end. Time moves by hand, so time-outs are
// reached by advancing the clock and calling Timer2_Timer() directly.
class WordConstructionTest : public QObject
{
    Q_OBJECT

    using F = WordConstructionFixture;

    // The practice screen opened and its instructions spoken: practice item 1 waits for its answer.
    static WordConstructionPracticeScreen *openPractice()
    {
        // settle() lets the screen change finish before the cast. Timer1_Timer() is then called by
        // hand and returns once the instructions and the first word have been played. Callers
        // check for null, which means that another screen is current.
        Navigation::show(QString::fromLatin1(WordConstruction::kPracticeScreen));
        F::settle();
        auto *practice = qobject_cast<WordConstructionPracticeScreen *>(F::screen());
        if (practice)
            practice->Timer1_Timer();
        return practice;
    }

    // The test screen opened after the practice, its first item on show.
    static WordConstructionTestScreen *openTest(int practices = 2)
    {
        // The test can be opened without going through the practice, so the item bank is loaded
        // here. The practice count is set after clear(), so that clearing the record cannot wipe
        // it; it ends up in the Practices column.
        if (!Load_Word_Construction_Items())
            return nullptr;
        testRecord().clear();
        testRecord().SpellingPractices = practices;
        Navigation::show(QString::fromLatin1(WordConstruction::kTestScreen));
        F::settle();
        auto *test = qobject_cast<WordConstructionTestScreen *>(F::screen());
        if (test)
            test->Timer1_Timer();
        return test;
    }

    // Answers the item on show right (its three syllables in order) or wrong (one extra), then the arrow.
    static void answer(WordConstructionTestScreen *test, bool right)
    {
        // The item number is read before the arrow is clicked, because the click moves the test
        // on. One extra syllable is enough for a wrong answer: the arrow ignores a row only when
        // its slots are all empty.
        const int n = test->TestItem();
        if (right)
            F::pick(F::syllablesOf(n));
        else
            F::pick(F::extrasOf(n).first());
        F::clickArrow();
    }

    // Answers the items in turn by the rule until the test has ended; the items given, in order.
    static QList<int> run(WordConstructionTestScreen *test, const std::function<bool(int item)> &right)
    {
        QList<int> given;
        // The last answer may close the screen, and QPointer then turns null instead of dangling.
        // The limit of 60 is above the 48 items of the bank, so it stops a test that never ends
        // without cutting a proper run short.
        QPointer<WordConstructionTestScreen> alive(test);
        while (alive && alive->isAnswerable() && given.size() < 60) {
            given << alive->TestItem();
            answer(alive, right(alive->TestItem()));
        }
        // Lets the change to the next screen finish, so that callers can check the screen name and
        // the saved row straight away.
        F::settle();
        return given;
    }

    static QList<int> items(int first, int last)
    {
        // Both ends are included: items(3, 14) is the twelve items of the Easy block.
        QList<int> list;
        for (int n = first; n <= last; ++n)
            list << n;
        return list;
    }

private slots:
    void titleCardTimesTheItemsByTheMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("limit");
        const QString warning =
            QStringLiteral("Warning: You will have a time limit of only 6 seconds to do each test item.");
        // Limits are in tenths of a second, so 60 is the 6 seconds of the warning and 300 is half
        // a minute. The mode must match "FAST" exactly; the lower-case and empty modes get the
        // normal limit and no warning.
        QTest::newRow("fast") << "FAST" << warning << 60;
        QTest::newRow("normal") << "NORMAL" << QString() << 300;
        QTest::newRow("lower case") << "fast" << QString() << 300;
        QTest::newRow("no mode") << QString() << QString() << 300;
    }
    void titleCardTimesTheItemsByTheMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, warning);
        QFETCH(int, limit);
        F f;
        // The fixture has just set the normal limit, so the 60 expected in the fast row has to
        // come from opening the title card.
        assessmentState().TestMode = mode;
        AssessmentTests::open(AssessmentTests::Test::WordConstruction);
        F::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form35"));
        QCOMPARE(F::screenChild<QLabel>("Label1(3)")->text(), QStringLiteral("Word Construction"));
        QCOMPARE(F::screenChild<QLabel>("Label2")->text(), warning);
        QCOMPARE(WordConstruction::sitting.WordTimeLimit(), limit);
        F::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form36"));
    }

    void practiceItemOneIsSpokenAndShown()
    {
        F f;
        auto *practice = openPractice();
        QVERIFY(practice);
        QCOMPARE(F::sounds(), QStringList({"wci_intro.wav", "wci_instrux.wav", "wci_instrux2.wav", "wcp1.wav"}));
        QCOMPARE(F::gridOnShow(), QStringList({"age", "mage", "mid", "mor", "pod", "pom", "por", "rage", "rid"}));
        QCOMPARE(F::slotRow(), QStringList({"", "", ""}));
        QVERIFY(!F::screenChild<QPushButton>("TopGrid(0)")->isHidden());
        QVERIFY(F::screenChild<QWidget>("lblListen")->isHidden());
        QCOMPARE(practice->PracticeItem(), 1);
        // The first and last places of the record hold "---", the mark for an item not given,
        // before anything has been answered.
        QCOMPARE(testRecord().PresentedWord[1], QStringLiteral("---"));
        QCOMPARE(testRecord().ResponseWord[50], QStringLiteral("---"));
    }

    void slotsFillFromTheLeftAndGiveSyllablesBack()
    {
        F f;
        QVERIFY(openPractice());
        kivo::SoundPlayer::clearPlayed();

        F::clickArrow(); // empty slots: nothing
        QVERIFY(kivo::SoundPlayer::played().isEmpty());

        F::pick({"pom", "rid", "age"});
        QCOMPARE(F::slotRow(), QStringList({"pom", "rid", "age"}));
        QCOMPARE(F::gridOnShow(), QStringList({"mage", "mid", "mor", "pod", "por", "rage"}));
        QCOMPARE(F::clicks(), 3);

        F::pick("por"); // a fourth syllable: nothing, not even a click
        QCOMPARE(F::slotRow(), QStringList({"pom", "rid", "age"}));
        QVERIFY(F::gridOnShow().contains("por"));
        QCOMPARE(F::clicks(), 3);

        // Giving back the middle syllable leaves a gap; "age" does not move up. The next pick,
        // "mage", then goes into that gap, since a pick takes the leftmost empty slot.
        F::clickSlot(1);
        QCOMPARE(F::slotRow(), QStringList({"pom", "", "age"}));
        QVERIFY(F::gridOnShow().contains("rid"));
        QCOMPARE(F::clicks(), 4);
        F::clickSlot(1); // an empty slot: nothing
        QCOMPARE(F::clicks(), 4);

        F::pick("mage");
        QCOMPARE(F::slotRow(), QStringList({"pom", "mage", "age"}));
        // sounds() leaves the clicks out, so this shows that a full row is not judged until the
        // arrow is pressed.
        QCOMPARE(F::sounds(), QStringList());
    }

    void aWrongFirstItemIsShownRightAndReplayed()
    {
        F f;
        auto *practice = openPractice();
        QVERIFY(practice);
        // Every repaint of the first slot records the row as it is at that moment.
        QStringList rowsPainted;
        // The corrected row is on show just for a while inside clickArrow(), and the slots are
        // empty again when it returns. Recording the paint events is how the test gets to see it.
        struct Watch : QObject
        {
            QStringList *rows;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    *rows << F::slotRow().join('|');
                // False passes the event on, so the button still paints itself.
                return false;
            }
        } watch;
        watch.rows = &rowsPainted;
        F::screenChild<QPushButton>("TopGrid(0)")->installEventFilter(&watch);

        // The right syllables in the wrong order count as wrong. Item 1 is given once: after the
        // correction the practice goes on to item 2, where a wrong answer repeats the item
        // instead.
        F::pick({"pom", "age", "rid"});
        kivo::SoundPlayer::clearPlayed();
        F::clickArrow();
        QCOMPARE(F::sounds(), QStringList({"wci_notcorrect.wav", "wci_hereiscorrect.wav", "wcp1.wav",
                                           "wci_tryanother.wav", "wcp2.wav"}));
        QVERIFY2(rowsPainted.contains("pom|rid|age"), qPrintable(rowsPainted.join(", ")));
        QCOMPARE(practice->PracticeItem(), 2);
        QCOMPARE(F::gridOnShow(), QStringList({"bast", "mast", "mor", "ro", "rost", "sub", "sum", "sur", "tub"}));
        QCOMPARE(F::slotRow(), QStringList({"", "", ""}));
        QCOMPARE(testRecord().SpellingPractices, 1);
    }

    void theThirtySecondCheck_data()
    {
        QTest::addColumn<QStringList>("built");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("practiceItem");
        QTest::newRow("two slots: judged wrong")
            << QStringList({"pom", "rid"})
            << QStringList({"wci_notcorrect.wav", "wci_hereiscorrect.wav", "wcp1.wav", "wci_tryanother.wav",
                            "wcp2.wav"})
            << 2;
        QTest::newRow("right row: judged right")
            << QStringList({"pom", "rid", "age"})
            << QStringList({"wci_yescorrect.wav", "wci_tryanother.wav", "wcp2.wav"}) << 2;
        // Unlike the test, which takes an empty row as "---" and moves on, the practice keeps
        // waiting at item 1.
        QTest::newRow("empty slots: nothing") << QStringList() << QStringList() << 1;
    }
    void theThirtySecondCheck()
    {
        QFETCH(QStringList, built);
        QFETCH(QStringList, heard);
        QFETCH(int, practiceItem);
        F f;
        auto *practice = openPractice();
        QVERIFY(practice);
        F::pick(built);
        kivo::SoundPlayer::clearPlayed();
        // One tenth short of 30 seconds. The click sounds also move the clock, by 20 ms each, so
        // three picks give 29960 ms, still below the limit; the 100 ms added further down take it
        // past.
        kivo::TenthsTimer::advanceManualClock(29900);
        practice->Timer2_Timer();
        QCOMPARE(F::sounds(), QStringList());
        kivo::TenthsTimer::advanceManualClock(100);
        practice->Timer2_Timer();
        QCOMPARE(F::sounds(), heard);
        QCOMPARE(practice->PracticeItem(), practiceItem);
    }

    void practiceAnswersAreCountedAndSavedWithTheTest()
    {
        F f;
        auto *practice = openPractice();
        QVERIFY(practice);
        F::pick({"pom", "rid", "age"});
        F::clickArrow();
        // Item 2 is repeated until it is right, and each attempt counts: one for item 1, two wrong
        // and one right for item 2 make the 4 expected in the record and later in the saved row.
        for (int wrong = 0; wrong < 2; ++wrong) {
            kivo::SoundPlayer::clearPlayed();
            F::pick({"ro", "sub", "mast"});
            F::clickArrow();
            QCOMPARE(F::sounds(), QStringList({"wci_notcorrect.wav", "wci_pleasetry.wav", "wcp2.wav"}));
            QCOMPARE(practice->PracticeItem(), 2);
        }
        kivo::SoundPlayer::clearPlayed();
        F::pick({"sub", "ro", "mast"});
        F::clickArrow();
        QCOMPARE(F::sounds(), QStringList({"wci_yescorrect.wav", "wci_instrux3.wav"}));
        QCOMPARE(testRecord().SpellingPractices, 4);
        F::settle();
        auto *test = qobject_cast<WordConstructionTestScreen *>(F::screen());
        QVERIFY(test);
        test->Timer1_Timer();
        // With all twelve items of the Easy block wrong, the test ends after item 14 and saves.
        QCOMPARE(run(test, [](int) { return false; }), items(3, 14));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        QCOMPARE(f.row("Word_Construction").value("Practices").toInt(), 4);
    }

    void f4LeavesThePracticeButNotTheInstructions()
    {
        F f;
        Navigation::show(QString::fromLatin1(WordConstruction::kPracticeScreen));
        F::settle();
        auto *practice = qobject_cast<WordConstructionPracticeScreen *>(F::screen());
        QVERIFY(practice);
        // F4 pressed while the first instructions are spoken (sounds played in real time here): dropped.
        kivo::SoundPlayer::setTestMode(false);
        bool pressed = false;
        // The first sound lasts 100 ms, so a key press after 30 ms falls inside it. The flag
        // starts as false and takes the blocked state at that moment, so the check below fails
        // both when the timer never fired and when input was open.
        QTimer::singleShot(30, practice, [practice, &pressed] {
            pressed = practice->isInputBlocked();
            QTest::keyClick(practice, Qt::Key_F4);
        });
        practice->Timer1_Timer();
        kivo::SoundPlayer::setTestMode(true);
        QVERIFY(pressed);
        // Events are handled once more before the checks, so a key press that had merely been held
        // back would show up here as a change of screen.
        F::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form36"));
        QCOMPARE(practice->PracticeItem(), 1);
        QVERIFY(!practice->isInputBlocked());
        QTest::keyClick(practice, Qt::Key_F4);
        F::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(f.row("Word_Construction").isEmpty());
        QCOMPARE(f.row("People").value("Spelling").toInt(), 0);
    }

    void wordsAreSpokenBeforeTheirSyllablesAreShown()
    {
        F f;
        auto *test = openTest();
        QVERIFY(test);
        QCOMPARE(test->TestItem(), 3);
        QCOMPARE(F::sounds(), QStringList({"wc1.wav"}));
        QStringList expected = F::syllablesOf(3) + F::extrasOf(3);
        expected.sort();
        QCOMPARE(F::gridOnShow(), expected);
        QVERIFY(F::screenChild<QWidget>("Shape2")->isHidden());
        // Ten right in the Easy block: the Hard block follows, whose last item speaks wc48.
        const QList<int> given = run(test, [](int n) { return n < 13 || n >= 39; });
        QCOMPARE(given, items(3, 14) + items(39, 50));
        QCOMPARE(F::sounds().last(), QStringLiteral("wc48.wav"));
        // Columns count from 1 while items count from 3, so item n is stored in R(n - 2): R11 is
        // item 13, answered wrong, and R37 is item 39, the first of the Hard block. R13 is item
        // 15, which was passed over and is stored as 0.
        const QVariantMap saved = f.row("Word_Construction");
        QCOMPARE(saved.value("R1").toInt(), 1);
        QCOMPARE(saved.value("R11").toInt(), 0);
        QCOMPARE(saved.value("R37").toInt(), 1);
        QCOMPARE(saved.value("R48").toInt(), 1);
        QCOMPARE(saved.value("R13").toInt(), 0);
    }

    void aTimeOutTakesTheRowAsItStands_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("built");
        QTest::addColumn<QString>("response");
        QTest::addColumn<int>("mark");
        QTest::newRow("right syllables in place") << "NORMAL" << 3 << "a3b3c3" << 1;
        QTest::newRow("two slots filled") << "NORMAL" << 2 << "a3b3" << 0;
        QTest::newRow("nothing built") << "NORMAL" << 0 << "---" << 0;
        QTest::newRow("fast mode, right") << "FAST" << 3 << "a3b3c3" << 1;
    }
    void aTimeOutTakesTheRowAsItStands()
    {
        QFETCH(QString, mode);
        QFETCH(int, built);
        QFETCH(QString, response);
        QFETCH(int, mark);
        F f;
        // The limit is set before the screen opens, in place of the title card, which these rows
        // do not go through.
        const int limit = WordConstruction::sitting.timeLimitFor(mode);
        WordConstruction::sitting.setWordTimeLimit(limit);
        auto *test = openTest();
        QVERIFY(test);
        F::pick(F::syllablesOf(3).mid(0, built));
        // The limit is in tenths and the clock in milliseconds. In the fast row 60 * 100 - 100 =
        // 5900, and three clicks of 20 ms make 5960, still short; the next 100 ms give 6060, which
        // is stored as 60 tenths.
        kivo::TenthsTimer::advanceManualClock(qint64(limit) * 100 - 100);
        test->Timer2_Timer();
        QCOMPARE(test->TestItem(), 3);
        kivo::TenthsTimer::advanceManualClock(100);
        test->Timer2_Timer();
        QCOMPARE(test->TestItem(), 4);
        QCOMPARE(testRecord().ResponseWord[3], response);
        QCOMPARE(testRecord().PresentedWord[3], QStringLiteral("a3b3c3"));
        QCOMPARE(testRecord().ItemTime[3], limit);
        // The row is saved at the end of the test, so the remaining items have to be answered
        // before it can be read.
        run(test, [](int) { return false; });
        const QVariantMap saved = f.row("Word_Construction");
        QCOMPARE(saved.value("R1").toInt(), mark);
        QCOMPARE(saved.value("T1").toInt(), limit);
    }

    void itemTimesCountOnlyFromTheSyllablesOnShow()
    {
        F f;
        auto *test = openTest();
        QVERIFY(test);
        kivo::TenthsTimer::advanceManualClock(4270);
        F::clickArrow(); // empty slots: ignored, the time runs on
        QCOMPARE(test->TestItem(), 3);
        kivo::TenthsTimer::advanceManualClock(25);
        // The 43.55 tenths are cut to 43. Had the 50 ms of the spoken word been counted as well,
        // the time would be 4.405 s and the result 44.
        answer(test, true); // 4.295 s, and the three click sounds of 20 ms: 4.355 s
        QCOMPARE(testRecord().ItemTime[3], 43);
        QCOMPARE(test->TestItem(), 4);
    }

    void pathOneSavesTheEasyBlockOnly()
    {
        F f;
        auto *test = openTest(3);
        QVERIFY(test);
        // The even items 4 to 14 are right. Six right out of twelve end the test after the Easy
        // block, whereas seven lead on to MediumEasy and ten to Hard, as other tests here show.
        const QList<int> given = run(test, [](int n) { return n % 2 == 0; }); // six right
        QCOMPARE(given, items(3, 14));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        const QVariantMap saved = f.row("Word_Construction");
        // Column i belongs to item i + 2, so R2 holds item 4 and is 1, while R1 holds item 3 and
        // is 0.
        for (int i = 1; i <= 12; ++i)
            QCOMPARE(saved.value(QStringLiteral("R%1").arg(i)).toInt(), (i + 2) % 2 == 0 ? 1 : 0);
        for (int i = 13; i <= 48; ++i) {
            QCOMPARE(saved.value(QStringLiteral("R%1").arg(i)).toInt(), 0);
            QCOMPARE(saved.value(QStringLiteral("T%1").arg(i)).toInt(), 0);
        }
        QCOMPARE(saved.value("Practices").toInt(), 3);
        const QVariantMap person = f.row("People");
        QCOMPARE(person.value("Spelling").toInt(), 1);
        // The first ten characters are the day, whether or not a time of day is stored after it.
        QCOMPARE(person.value("Spelling_Date").toString().left(10), QStringLiteral("2026-12-17"));
    }

    void aSecondTestStartsWithTheBranchFlagCleared()
    {
        F f;
        // Easy band 2, MediumEasy band 2, MediumHard: 36 items; the second run would stop after
        // MediumEasy if the flag of the first one were still set.
        const auto path3 = [](int n) { return (n >= 3 && n < 10) || (n >= 15 && n < 25); };
        // Both runs share one fixture, so anything the first leaves behind in the program meets
        // the second. Seven right in items 3 to 14 open MediumEasy, ten right in items 15 to 26
        // open MediumHard, and the twelve wrong answers there end the test at 38.
        for (int runNo = 0; runNo < 2; ++runNo) {
            auto *test = openTest();
            QVERIFY(test);
            QCOMPARE(run(test, path3), items(3, 38));
            QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        }
    }

    void f4LeavesTheTestWithNothingSaved()
    {
        F f;
        auto *test = openTest();
        QVERIFY(test);
        // One item is answered first, so that there is a result which leaving with F4 has to drop.
        answer(test, true);
        QTest::keyClick(test, Qt::Key_F4);
        F::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(f.row("Word_Construction").isEmpty());
        QCOMPARE(f.row("People").value("Spelling").toInt(), 0);
    }
};

QTEST_MAIN(WordConstructionTest)
#include "tst_wordconstruction.moc"
