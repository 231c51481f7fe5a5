// The word recognition title card and the instruction and practice screen: the answer time and its
// warning, the spoken instructions with their captions while input is blocked, the practice items
// with their feedback, the idle prompt, the practice count saved by the test, and F4.

#include "SoundOutputUp.h"
#include "WordRecognitionFixture.h"

#include "assessment/wordrecognition/WordButtons.h"
#include "assessment/wordrecognition/WordRecognitionPracticeScreen.h"
#include "assessment/wordrecognition/WordRecognitionTestScreen.h"
#include "assessment/wordrecognition/WordRecognitionTitleScreen.h"

#include <QPointer>
#include <QTimer>

namespace {

// Records a label's text each time it is painted, with the number of sounds played by then.
class CaptionLog : public QObject
{
public:
    QStringList entries;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString entry = QStringLiteral("%1 | %2")
                                      .arg(WordRecognitionFixture::sounds().size())
                                      .arg(static_cast<QLabel *>(watched)->text());
            if (entries.isEmpty() || entries.last() != entry)
                entries << entry;
            if (onPaint)
                onPaint();
        }
        return false;
    }
    std::function<void()> onPaint;
};

// Records a button's back colour each time it is painted, with the time on the clock and the sounds
// played by then.
class ColourLog : public QObject
{
public:
    QList<QColor> colours;
    QStringList entries; // "milliseconds | sounds | colour"
    kivo::TenthsTimer clock;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QColor c = WordButtons::backColour(static_cast<QPushButton *>(watched));
            if (colours.isEmpty() || colours.last() != c) {
                colours << c;
                entries << QStringLiteral("%1 | %2 | %3")
                               .arg(clock.milliseconds())
                               .arg(WordRecognitionFixture::sounds().join(u' '))
                               .arg(c.name());
            }
        }
        return false;
    }
};

} // namespace

class TstWordRecognitionPractice : public QObject
{
    Q_OBJECT

    // The title card of the mode, then its "Click here to start".
    static void openFromTitleCard(WordRecognitionFixture &f, const QString &mode = QStringLiteral("NORMAL"))
    {
        assessmentState().TestMode = mode;
        Navigation::show(QString::fromLatin1(WordRecognition::kTitleCard));
        f.settle();
        f.click("HotLabel2");
    }

    // The practice screen past its instructions (answered No), showing practice item 1.
    static WordRecognitionPracticeScreen *openPractice(WordRecognitionFixture &f)
    {
        openFromTitleCard(f);
        auto *screen = qobject_cast<WordRecognitionPracticeScreen *>(Navigation::current());
        if (!screen)
            return nullptr;
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::No);
        screen->Timer1_Timer();
        kivo::SoundPlayer::clearPlayed();
        return screen;
    }

    static QString target(int practiceItem)
    {
        return itemBanks().WordRecognitionItem[std::size_t(practiceItem)].TargetWord;
    }

private slots:
    void titleCard_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("warning");
        const QString warning = QString::fromLatin1(WordRecognitionTitleScreen::kWarning);
        QTest::newRow("FAST") << "FAST" << 80 << warning;
        QTest::newRow("NORMAL") << "NORMAL" << 300 << QString();
        QTest::newRow("lower case") << "fast" << 300 << QString();
        QTest::newRow("empty") << "" << 300 << QString();
    }

    // The red warning only in mode "FAST", with the short answer time; the click opens the practice.
    void titleCard()
    {
        QFETCH(QString, mode);
        QFETCH(int, limit);
        QFETCH(QString, warning);
        WordRecognitionFixture f;
        WordRecognition::sitting.setWordTimeLimit(0);
        assessmentState().TestMode = mode;
        Navigation::show(QString::fromLatin1(WordRecognition::kTitleCard));
        f.settle();
        QCOMPARE(f.screenChild<QLabel>("Label1(3)")->text(), QStringLiteral("Word Recognition"));
        auto *label2 = f.screenChild<QLabel>("Label2");
        QCOMPARE(label2->text(), warning);
        QCOMPARE(label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(WordRecognition::sitting.WordTimeLimit(), limit);
        f.click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form26"));
    }

    // Opening the practice clears what an earlier test left in the run's record.
    void openingClearsTheRecord()
    {
        WordRecognitionFixture f;
        testRecord().PresentedWord[30] = "earlier";
        testRecord().ResponseWord[1] = "earlier";
        testRecord().ItemTime[20] = 55;
        testRecord().ReadingPractices = 9;
        openFromTitleCard(f);
        QCOMPARE(testRecord().PresentedWord[30], QStringLiteral("---"));
        QCOMPARE(testRecord().ResponseWord[1], QStringLiteral("---"));
        QCOMPARE(testRecord().ItemTime[20], 0);
        QCOMPARE(testRecord().ReadingPractices, 0);
        QCOMPARE(itemBanks().WordRecognitionItem[52].TargetWord, f.realWord(52));
    }

    // The six steps with their captions and sounds, input blocked (F4 does nothing), the question,
    // and Yes repeating them all; No shows practice item 1.
    void instructions()
    {
        WordRecognitionFixture f;
        openFromTitleCard(f);
        auto *screen = qobject_cast<WordRecognitionPracticeScreen *>(Navigation::current());
        QVERIFY(screen);
        QCOMPARE(f.wordsOnShow(screen), QStringList());
        auto *label1 = f.screenChild<QLabel>("Label1");
        CaptionLog log;
        label1->installEventFilter(&log);
        log.onPaint = [&] {
            if (label1->text() == QLatin1String("Click on the real word"))
                QTest::keyClick(screen, Qt::Key_F4);
        };
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::Yes);
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::No);
        screen->Timer1_Timer();
        log.onPaint = nullptr;
        f.settle();

        QCOMPARE(log.entries, QStringList({"0 | Word recognition", "1 | 5 words will appear",
                                           "2 | Only 1 of them is a real word", "4 | Click on the real word",
                                           "5 | There is a practice first...", "6 | ", "6 | Word recognition",
                                           "7 | 5 words will appear", "8 | Only 1 of them is a real word",
                                           "10 | Click on the real word", "11 | There is a practice first...",
                                           "12 | "}));
        const QStringList steps = {"R_Intro1.wav", "R_Intro2.wav", "R_Intro3.wav",
                                   "R_Intro4.wav", "R_Intro5.wav", "R_Intro6.wav"};
        QCOMPARE(f.sounds(), steps + steps);
        const QList<kivo::PromptRecord> boxes = f.boxes();
        QCOMPARE(boxes.size(), 2);
        for (const kivo::PromptRecord &box : boxes) {
            QCOMPARE(box.text, QStringLiteral("Do you want to hear the instructions again ?"));
            QCOMPARE(box.title, QStringLiteral("Instructions"));
            QCOMPARE(box.buttons, kivo::PromptButtons::YesNo);
            QCOMPARE(box.icon, kivo::PromptIcon::None);
        }
        // F4 during the blocked steps was dropped: the practice goes on with item 1.
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form26"));
        QCOMPARE(screen->PracticeItem(), 1);
        QCOMPARE(f.wordsOnShow(screen), QStringList({"rewad", "road", "rowd", "rowde", "rowst"}));
        QVERIFY(screen->isAnswerable());
    }

    void feedback_data()
    {
        QTest::addColumn<QString>("answers"); // R right, W wrong, in order
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<int>("practiceItem"); // on show afterwards; 5 = the test screen
        QTest::addColumn<int>("practices");
        QTest::newRow("item 1 wrong") << "W" << QStringList{"not_right.wav", "tryanother.wav"} << 2 << 1;
        QTest::newRow("items 1 and 2 right, 3 wrong")
            << "RRW" << QStringList{"correct.wav", "correct.wav", "not_right.wav", "tryanother.wav"} << 4 << 3;
        QTest::newRow("item 4 wrong twice") << "RRRWW" << QStringList{"correct.wav", "correct.wav", "tryagain2.wav",
                                                                      "tryagain2.wav"}
                                            << 4 << 5;
        QTest::newRow("four right") << "RRRR" << QStringList{"correct.wav", "correct.wav", "readytostart.wav"} << 5
                                    << 4;
        QTest::newRow("wrong, wrong, wrong, then item 4 right")
            << "WWWR"
            << QStringList{"not_right.wav", "tryanother.wav", "not_right.wav", "tryanother.wav", "not_right.wav",
                           "tryanother.wav", "readytostart.wav"}
            << 5 << 4;
    }

    void feedback()
    {
        QFETCH(QString, answers);
        QFETCH(QStringList, sounds);
        QFETCH(int, practiceItem);
        QFETCH(int, practices);
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> screen = openPractice(f);
        QVERIFY(screen);
        for (QChar a : answers)
            f.answer(screen, target(screen->PracticeItem()), a == QLatin1Char('R'));
        f.settle();
        QCOMPARE(f.sounds(), sounds);
        QCOMPARE(testRecord().ReadingPractices, practices);
        if (practiceItem == 5) {
            QCOMPARE(Navigation::currentName(), QStringLiteral("Form27"));
            return;
        }
        QCOMPARE(screen->PracticeItem(), practiceItem);
        QCOMPARE(f.wordsOnShow(screen).contains(target(practiceItem)), true);
        QCOMPARE(f.wordsOnShow(screen).size(), 5);
    }

    // A wrong answer flashes the right word yellow, button face, yellow, each colour showing once its
    // second has passed; the last yellow lasts while "tryanother.wav" plays, then the face is back.
    void wrongAnswerFlashesTheRightWord()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> screen = openPractice(f);
        QVERIFY(screen);
        QPushButton *road = f.buttonWith(screen, "road");
        QVERIFY(road);
        ColourLog log;
        road->installEventFilter(&log);
        log.clock.start();
        f.answer(screen, "road", false);
        const QColor yellow(255, 255, 0), face = WordButtons::buttonFace();
        QCOMPARE(log.colours.mid(0, 3), QList<QColor>({yellow, face, yellow}));
        // The click (20 ms) and "not_right.wav" (100 ms) end at 120 ms.
        const QString yellowName = yellow.name(), faceName = face.name();
        QCOMPARE(log.entries.mid(0, 3), QStringList({"1120 | not_right.wav | " + yellowName,
                                                     "2120 | not_right.wav | " + faceName,
                                                     "3120 | not_right.wav | " + yellowName}));
        QCOMPARE(WordButtons::backColour(road), face);
        QCOMPARE(road->grab().toImage().pixelColor(4, 4), face);
        QCOMPARE(screen->PracticeItem(), 2);
    }

    // No answer for 65 s: "asquickly.wav" at 30 s and at 60 s.
    void idlePrompt()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> screen = openPractice(f);
        QVERIFY(screen);
        for (int s = 1; s <= 65; ++s) {
            screen->Timer2_Timer();
            if (s == 29)
                QCOMPARE(f.sounds(), QStringList());
        }
        QCOMPARE(f.sounds(), QStringList({"asquickly.wav", "asquickly.wav"}));
    }

    // A click made while feedback is spoken answers nothing.
    void clickDuringFeedbackIsDropped()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> screen = openPractice(f);
        QVERIFY(screen);
        f.wave("Sounds/Reading/correct.wav", 800);
        kivo::TenthsTimer::useManualClock(false);
        // The output is up before the answer, so that the second click comes while the feedback
        // plays, however long a busy machine takes to set the output up.
        QVERIFY(bringSoundOutputUp(f.program));
        bool clickedDuringSound = false;
        QTimer::singleShot(150, screen, [&] {
            clickedDuringSound = kivo::SoundPlayer::isPlaying();
            f.answer(screen, "road", true);
        });
        f.answer(screen, "road", true);
        QVERIFY(clickedDuringSound);
        QCOMPARE(screen->PracticeItem(), 2);
        QCOMPARE(testRecord().ReadingPractices, 1);
        QVERIFY(screen->isAnswerable());
    }

    // F4 once the instructions are over: the tests menu, nothing saved.
    void f4LeavesForTheTestsMenu()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> screen = openPractice(f);
        QVERIFY(screen);
        f.answer(screen, "road", true);
        QTest::keyClick(screen, Qt::Key_F4, Qt::ShiftModifier);
        f.settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(f.row("Word_Recognition").isEmpty());
        QCOMPARE(f.row("People").value("Reading").toInt(), 0);
    }

    // From the title card through the practice (right, right, right, wrong, wrong, right) and a test
    // of Easy 10 then Hard 7: what the database holds matches the run.
    void wholeRunIsSaved()
    {
        WordRecognitionFixture f;
        QPointer<WordRecognitionPracticeScreen> practice = openPractice(f);
        QVERIFY(practice);
        for (QChar a : QStringLiteral("RRRWWR"))
            f.answer(practice, target(practice->PracticeItem()), a == QLatin1Char('R'));
        f.settle();
        QPointer<WordRecognitionTestScreen> test = qobject_cast<WordRecognitionTestScreen *>(Navigation::current());
        QVERIFY(test);
        test->Timer1_Timer();
        QMap<int, int> marks, times;
        while (test && test->isAnswerable()) {
            const int item = test->TestItem();
            const bool right = item < 15 || (item >= 41 && item < 48);
            kivo::TenthsTimer::advanceManualClock(item * 10 + 5);
            f.answer(test, f.realWord(item), right);
            marks[item] = right ? 1 : 0;
            times[item] = item / 10;
        }
        f.settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        QCOMPARE(times.keys(), (QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 41, 42, 43, 44, 45, 46, 47, 48,
                                          49, 50, 51, 52}));
        QCOMPARE(f.row("Word_Recognition").value("Practices").toInt(), 6);
        f.compareSaved(marks, times);
    }
};

QTEST_MAIN(TstWordRecognitionPractice)
#include "tst_wordrecognitionpractice.moc"
