// The word recognition test screen: the items along each path of the blocks, the item clock and its
// time-out, the save, and F4.

#include "WordRecognitionFixture.h"

#include "assessment/wordrecognition/WordRecognitionTestScreen.h"

#include <QPointer>
#include <QTimer>

using Counts = QList<int>; // right answers wanted in Easy, MediumEasy, MediumHard, Hard
using Items = QList<int>;

namespace {

Items range(int first, int last)
{
    Items items;
    for (int n = first; n <= last; ++n)
        items << n;
    return items;
}

int blockOf(int item)
{
    return (item - 5) / 12;
}

} // namespace

class TstWordRecognitionTest : public QObject
{
    Q_OBJECT

    // Opens the test screen as the practice leaves it: bank loaded, record cleared.
    static WordRecognitionTestScreen *openTest()
    {
        testRecord().clear();
        if (!Load_Word_Recognition_Items())
            return nullptr;
        Navigation::show(QString::fromLatin1(WordRecognition::kTestScreen));
        ScreenTestInput::settle();
        auto *screen = qobject_cast<WordRecognitionTestScreen *>(Navigation::current());
        if (screen)
            screen->Timer1_Timer();
        return screen;
    }

private slots:
    void pathsThroughTheBlocks_data()
    {
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<Items>("expected");
        const Items easy = range(5, 16), mediumEasy = range(17, 28), mediumHard = range(29, 40), hard = range(41, 52);
        QTest::newRow("path 1: Easy 6") << Counts{6, 0, 0, 0} << easy;
        QTest::newRow("path 2: Easy 7, MediumEasy 9") << Counts{7, 9, 0, 0} << easy + mediumEasy;
        QTest::newRow("path 2: Easy 9, MediumEasy 0") << Counts{9, 0, 0, 0} << easy + mediumEasy;
        QTest::newRow("path 3: MediumEasy 10, MediumHard 12")
            << Counts{7, 10, 12, 0} << easy + mediumEasy + mediumHard;
        QTest::newRow("path 3: MediumEasy 12, MediumHard 0") << Counts{9, 12, 0, 0} << easy + mediumEasy + mediumHard;
        QTest::newRow("path 4: Easy 10, Hard 7") << Counts{10, 0, 0, 7} << easy + hard;
        QTest::newRow("path 5: Hard 6, MediumHard 4") << Counts{10, 0, 4, 6} << easy + hard + mediumHard;
        QTest::newRow("path 6: Easy 12, Hard 0, MediumHard 3, MediumEasy 0")
            << Counts{12, 0, 3, 0} << easy + hard + mediumHard + mediumEasy;
        QTest::newRow("path 6: MediumEasy 12") << Counts{10, 12, 3, 6} << easy + hard + mediumHard + mediumEasy;
    }

    // Every path gives its blocks in order and saves each item's mark and time, 0 for items not given.
    void pathsThroughTheBlocks()
    {
        QFETCH(Counts, counts);
        QFETCH(Items, expected);
        WordRecognitionFixture f;
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);
        QCOMPARE(f.sounds(), QStringList{"remember.wav"});

        Items given;
        QList<int> rightSoFar(4, 0);
        QMap<int, int> marks, times;
        // Until the test has ended: the screen then waits for nothing and hands over to the next.
        while (screen && screen->isAnswerable()) {
            const int item = screen->TestItem();
            QCOMPARE(f.wordsOnShow(screen),
                     QStringList({QStringLiteral("fa%1").arg(item), QStringLiteral("fb%1").arg(item),
                                  QStringLiteral("fc%1").arg(item), QStringLiteral("fd%1").arg(item),
                                  f.realWord(item)}));
            given << item;
            const bool right = rightSoFar[blockOf(item)] < counts[blockOf(item)];
            rightSoFar[blockOf(item)] += right ? 1 : 0;
            const int ms = 100 * (item % 20) + 99; // truncated to item % 20 tenths
            kivo::TenthsTimer::advanceManualClock(ms);
            f.answer(screen, f.realWord(item), right);
            marks[item] = right ? 1 : 0;
            times[item] = item % 20;
            QVERIFY(given.size() <= 48);
        }
        f.settle();
        QCOMPARE(given, expected);
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        QCOMPARE(f.sounds(), QStringList{"remember.wav"}); // the words are never spoken

        f.compareSaved(marks, times);
    }

    void timeOut_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("limit");
        QTest::newRow("FAST") << "FAST" << 80;
        QTest::newRow("NORMAL") << "NORMAL" << 300;
        QTest::newRow("fast is not FAST") << "fast" << 300;
    }

    // The item times out when its clock reaches the answer time the title card set, and stores exactly
    // that time, however late the tick; the word stays unanswered and is saved as not right.
    void timeOut()
    {
        QFETCH(QString, mode);
        QFETCH(int, limit);
        WordRecognitionFixture f;
        assessmentState().TestMode = mode;
        Navigation::show(QString::fromLatin1(WordRecognition::kTitleCard));
        f.settle();
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);

        kivo::TenthsTimer::advanceManualClock(limit * 100 - 1);
        screen->Timer2_Timer();
        QCOMPARE(screen->TestItem(), 5);
        kivo::TenthsTimer::advanceManualClock(1);
        screen->Timer2_Timer();
        QCOMPARE(screen->TestItem(), 6);
        QCOMPARE(testRecord().ItemTime[5], limit);
        QCOMPARE(testRecord().ResponseWord[5], QStringLiteral("---"));

        // A tick that comes late, and a click that comes after the time ran out, store the limit.
        kivo::TenthsTimer::advanceManualClock(limit * 100 + 750);
        screen->Timer2_Timer();
        QCOMPARE(screen->TestItem(), 7);
        kivo::TenthsTimer::advanceManualClock(limit * 100);
        f.answer(screen, f.realWord(7), true);
        QCOMPARE(screen->TestItem(), 8);

        for (int n = 8; n <= 16; ++n)
            f.answer(screen, f.realWord(n), n < 11); // 3 right: the test ends after the Easy block
        f.settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        const QVariantMap result = f.row("Word_Recognition");
        for (int r : {1, 2, 3}) {
            QCOMPARE(result.value(QStringLiteral("T%1").arg(r)).toInt(), limit);
            QCOMPARE(result.value(QStringLiteral("R%1").arg(r)).toInt(), 0);
        }
        QCOMPARE(result.value("R4").toInt(), 1);
        QCOMPARE(result.value("T4").toInt(), 0);
    }

    // Ten right among items 5 to 15 and item 16 timed out: item 41 follows, as after an answer.
    void timedOutLastEasyItemStillJumpsToHard()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);
        for (int n = 5; n <= 15; ++n)
            f.answer(screen, f.realWord(n), n != 15);
        QCOMPARE(screen->TestItem(), 16);
        kivo::TenthsTimer::advanceManualClock(30000);
        screen->Timer2_Timer();
        QCOMPARE(screen->TestItem(), 41);
        QCOMPARE(f.wordsOnShow(screen).last(), f.realWord(41));
        QCOMPARE(testRecord().ItemTime[16], 300);
    }

    // Items time from the moment their words are shown: "remember.wav" and the click sound are not
    // counted.
    void itemTimeStartsWhenTheWordsAreShown()
    {
        WordRecognitionFixture f;
        f.wave("Sounds/Reading/remember.wav", 4000);
        f.wave("SYSTEM/miniklik.wav", 700);
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);
        kivo::TenthsTimer::advanceManualClock(1250);
        f.answer(screen, f.realWord(5), true);
        kivo::TenthsTimer::advanceManualClock(300);
        f.answer(screen, f.realWord(6), false);
        QCOMPARE(testRecord().ItemTime[5], 12);
        QCOMPARE(testRecord().ItemTime[6], 3);
        QCOMPARE(testRecord().ResponseWord[5], f.realWord(5));
        QCOMPARE(testRecord().PresentedWord[6], f.realWord(6));
        QVERIFY(testRecord().ResponseWord[6] != f.realWord(6));
    }

    // A second click made during the click sound answers nothing: the next item waits for its own.
    void clickDuringTheClickSoundIsDropped()
    {
        WordRecognitionFixture f;
        f.wave("SYSTEM/miniklik.wav", 400);
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);
        kivo::TenthsTimer::useManualClock(false);
        kivo::SoundPlayer::setTestMode(false);
        bool clickedDuringSound = false;
        QTimer::singleShot(150, screen, [&] {
            clickedDuringSound = kivo::SoundPlayer::isPlaying();
            f.answer(screen, f.realWord(5), false);
        });
        f.answer(screen, f.realWord(5), true);
        QVERIFY(clickedDuringSound);
        QCOMPARE(screen->TestItem(), 6);
        QVERIFY(screen->isAnswerable());
        QCOMPARE(testRecord().ResponseWord[5], f.realWord(5));
        QCOMPARE(testRecord().ResponseWord[6], QStringLiteral("---"));
        QCOMPARE(testRecord().ItemTime[6], 0);
    }

    // F4 leaves for the tests menu with nothing saved, also when pressed while the screen speaks.
    void f4SavesNothing()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionTestScreen> screen = openTest();
        QVERIFY(screen);
        for (int n = 5; n <= 10; ++n)
            f.answer(screen, f.realWord(n), true);
        QTest::keyClick(screen, Qt::Key_F4);
        f.settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(screen.isNull() || screen->hasEnded());
        QVERIFY(f.row("Word_Recognition").isEmpty());
        QCOMPARE(f.row("People").value("Reading").toInt(), 0);

        // During "remember.wav": kept, and the screen leaves once the sound has ended.
        f.wave("Sounds/Reading/remember.wav", 400);
        kivo::SoundPlayer::setTestMode(false);
        testRecord().clear();
        Navigation::show(QString::fromLatin1(WordRecognition::kTestScreen));
        f.settle();
        screen = qobject_cast<WordRecognitionTestScreen *>(Navigation::current());
        QVERIFY(screen);
        QTimer::singleShot(100, screen, [&] { QTest::keyClick(screen, Qt::Key_F4); });
        screen->Timer1_Timer();
        f.settle();
        f.settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(f.row("Word_Recognition").isEmpty());
    }
};

QTEST_MAIN(TstWordRecognitionTest)
#include "tst_wordrecognitiontest.moc"
