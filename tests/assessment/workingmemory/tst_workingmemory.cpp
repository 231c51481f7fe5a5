// Working memory screens: the title card, the demonstration's schedule, the practice with its feedback and clock,
// the digit span test with its sounds, keys, time-outs, stop rule and save, and F4.
#include "LoginFixture.h"

#include "WavWriter.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/TestRecord.h"
#include "assessment/workingmemory/DigitSpanPracticeScreen.h"
#include "assessment/workingmemory/DigitSpanTestScreen.h"
#include "platform/Clock.h"
#include "platform/InputGate.h"
#include "platform/ProgramName.h"
#include "platform/TenthsTimer.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QPushButton>

using kivo::assessment::DigitSpanPracticeScreen;
using kivo::assessment::DigitSpanTestScreen;

namespace {

const char kCode[] = "ADAZOE123ABC";

const QStringList kRight = {"85",     "39",      "427",     "186",      "2971",     "3845",      "18562",     "27493",
                            "591647", "249138",  "2793481", "7846152",  "26158349", "56794183",  "924518637", "368127495"};

// The file names played since the last call, with "wait" or "async" sounds alike.
QStringList played()
{
    QStringList names;
    for (const QString &path : kivo::SoundPlayer::played())
        names << QFileInfo(path).fileName();
    kivo::SoundPlayer::clearPlayed();
    return names;
}

} // namespace

class WorkingMemoryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssessmentFixture> f;

    template<typename T = QWidget>
    static T *child(const char *name) { return AssessmentFixture::screenChild<T>(name); }
    static DigitSpanTestScreen *testScreen() { return qobject_cast<DigitSpanTestScreen *>(Navigation::current()); }
    static DigitSpanPracticeScreen *practice()
    {
        return qobject_cast<DigitSpanPracticeScreen *>(Navigation::current());
    }

    static void wave(const QString &path, int ms)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(wavtest::writeFile(path, wavtest::wave(1, 8000, 16, 8 * ms)));
    }

    // Zoe adams logged in with the other four tests done, every sound of the test 100 ms long (item 1's 1.5 s), and
    // the named screen opened.
    void openScreen(const char *form)
    {
        f = std::make_unique<AssessmentFixture>();
        AssessmentFixture::makeDatabase(f->database);
        FixturePerson zoe = person(kCode, "adams", "Zoe", "05/03/85");
        zoe.flags = {1, 1, 1, 1, 0};
        addPerson(f->database, zoe);
        const QString sounds = f->program + "/Sounds/DigitSpan/";
        for (const char *name : {"dgs_in1", "dgs_in2", "dgs_in3", "dgs_in3A", "beep", "demo_18", "dgs_explan",
                                 "dgs_in4", "dgs_in5", "dgs_nowtype", "item_prac01", "item_prac02", "dgs_good",
                                 "dgs_norev", "dgs_no", "dgs_timesup", "dgs_start", "digits_increase", "toned"})
            wave(sounds + name + ".wav", 100);
        for (int i = 1; i <= 16; ++i)
            wave(sounds + QStringLiteral("item%1.wav").arg(i, 2, 10, QLatin1Char('0')), i == 1 ? 1500 : 100);
        wave(f->program + "/SYSTEM/miniklik.wav", 100);
        wave(f->program + "/SYSTEM/default.wav", 100);
        QVERIFY(f->start());
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);
        kivo::TenthsTimer::useManualClock(true);
        Navigation::show(QString::fromLatin1(form));
        AssessmentFixture::settle();
        played();
    }

    // Keys as the taker presses them, to the control that holds the keyboard focus.
    static void type(const QString &keys)
    {
        auto *accept = child<QPushButton>("Command3");
        QVERIFY(accept);
        for (QChar c : keys) {
            if (c == u'\n')
                QTest::keyClick(accept, Qt::Key_Return);
            else
                QTest::keyClick(accept, Qt::Key(Qt::Key_0 + c.digitValue()));
        }
        AssessmentFixture::settle();
    }

    QVariant digitSpan(const QString &column) const
    {
        kivo::Connection c;
        c.openFile(f->database);
        return c.scalar(QStringLiteral("SELECT %1 FROM DigitSpan WHERE StudentCode = ?c").arg(column),
                        {{"c", QString::fromLatin1(kCode)}});
    }
    QVariant people(const QString &column) const
    {
        kivo::Connection c;
        c.openFile(f->database);
        return c.scalar(QStringLiteral("SELECT %1 FROM People WHERE StudentCode = ?c").arg(column),
                        {{"c", QString::fromLatin1(kCode)}});
    }

    // Answers the open item of the test screen: "~digits" types them and lets the clock run out, anything else is
    // typed and accepted after 2.3 s.
    static void answer(const QString &action)
    {
        DigitSpanTestScreen *s = testScreen();
        QVERIFY(s && s->answerWindowOpen());
        if (action.startsWith(u'~')) {
            type(action.mid(1));
            kivo::TenthsTimer::advanceManualClock(30000);
            s->Timer2_Timer();
        } else {
            kivo::TenthsTimer::advanceManualClock(2345);
            type(action + u'\n');
        }
        AssessmentFixture::settle();
    }

private slots:
    void initTestCase() { kivo::nameProgram(QStringLiteral("KivoTest"), QStringLiteral("KIVO Vavu")); }
    void cleanup()
    {
        kivo::TenthsTimer::useManualClock(false);
        kivo::Clock::reset();
        f.reset();
    }

    void titleCardLeadsToThePractice()
    {
        openScreen("Form45");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form45"));
        QCOMPARE(child<QLabel>("Label1(3)")->text(), QStringLiteral("Working Memory"));
        QVERIFY(played().isEmpty());
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form46"));
    }

    // The demonstration's half-second ticks: what is heard and seen at each, then practice item 1.
    void demonstrationSchedule()
    {
        openScreen("Form46");
        DigitSpanPracticeScreen *s = practice();
        QVERIFY(s);
        QStringList heard;
        QString shownAt;
        for (int tick = 0; tick <= 106; ++tick) {
            s->Timer3_Timer();
            for (const QString &name : played())
                heard << QStringLiteral("%1 %2").arg(tick).arg(name);
            if (child("Shape1")->isVisibleTo(s) && !shownAt.contains(QStringLiteral("circle")))
                shownAt += QStringLiteral("circle@%1 ").arg(tick);
            if (!s->displayText().isEmpty() && !shownAt.contains(s->displayText() + u'@'))
                shownAt += QStringLiteral("%1@%2 ").arg(s->displayText()).arg(tick);
        }
        QCOMPARE(heard, QStringList({"0 dgs_in1.wav", "9 dgs_in2.wav", "19 dgs_in3.wav", "33 dgs_in3A.wav",
                                     "44 beep.wav", "48 demo_18.wav", "55 miniklik.wav", "57 miniklik.wav",
                                     "61 dgs_explan.wav", "76 dgs_in4.wav", "86 dgs_in5.wav", "106 dgs_nowtype.wav",
                                     "106 beep.wav", "106 item_prac01.wav"}));
        QCOMPARE(shownAt, QStringLiteral("circle@44 8@55 81@57 "));
        QVERIFY(s->answerWindowOpen());
        QVERIFY(child("Image1")->isVisibleTo(s));
        QVERIFY(child("Label1")->isVisibleTo(s));
        QVERIFY(!child("Shape1")->isVisibleTo(s));
    }

    // Feedback on practice item 1 ("64") and what is presented next.
    void practiceFeedback_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("leftToTimeOut");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("item");
        QTest::newRow("typed in the order heard") << "46" << false
            << QStringList{"miniklik.wav", "miniklik.wav", "dgs_norev.wav", "beep.wav", "item_prac01.wav"} << 1;
        QTest::newRow("one digit") << "6" << false
            << QStringList{"miniklik.wav", "dgs_no.wav", "beep.wav", "item_prac01.wav"} << 1;
        QTest::newRow("right digits left to time out") << "64" << true
            << QStringList{"miniklik.wav", "miniklik.wav", "dgs_good.wav", "beep.wav", "item_prac02.wav"} << 2;
        QTest::newRow("wrong digits left to time out") << "6" << true
            << QStringList{"miniklik.wav", "dgs_timesup.wav", "beep.wav", "item_prac01.wav"} << 1;
    }
    void practiceFeedback()
    {
        QFETCH(QString, keys);
        QFETCH(bool, leftToTimeOut);
        QFETCH(QStringList, heard);
        QFETCH(int, item);
        openScreen("Form46");
        DigitSpanPracticeScreen *s = practice();
        s->Run_Practice(1);
        played();
        if (leftToTimeOut) {
            type(keys);
            // Each key's click takes 0.1 s of the 14.
            kivo::TenthsTimer::advanceManualClock(13900 - 100 * keys.size());
            s->Timer2_Timer();
            QCOMPARE(played().size(), keys.size()); // not yet
            kivo::TenthsTimer::advanceManualClock(100);
            s->Timer2_Timer();
            heard.erase(heard.begin(), heard.begin() + keys.size());
        } else {
            type(keys + u'\n');
        }
        QCOMPARE(played(), heard);
        QCOMPARE(s->practiceItem(), item);
        QCOMPARE(s->practiceAttempts(), 1);
        QVERIFY(s->answerWindowOpen());
        QCOMPARE(s->displayText(), QString());
        QCOMPARE(child("Image1")->isVisibleTo(s), item == 1);
    }

    // One wrong answer and one time-out before the two right answers: four attempts, saved with the test.
    void practiceAttemptsAreSavedWithTheTest()
    {
        openScreen("Form46");
        DigitSpanPracticeScreen *s = practice();
        s->Run_Practice(1);
        type("6\n");
        type("4");
        kivo::TenthsTimer::advanceManualClock(14000);
        s->Timer2_Timer();
        type("64\n");
        type("59\n");
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form47"));
        testScreen()->Timer1_Timer();
        for (const QString &a : kRight)
            answer(a);
        QCOMPARE(digitSpan("Number_of_practices").toString(), QStringLiteral("4"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
    }

    void f4DuringTheDemonstrationLeaves()
    {
        openScreen("Form46");
        DigitSpanPracticeScreen *s = practice();
        for (int tick = 0; tick < 40; ++tick)
            s->Timer3_Timer();
        QTest::keyClick(child("Command3"), Qt::Key_F4);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
    }

    // Each screen carries its own caption, and its off-screen accept control its own caption, place and size.
    void captionsAndAcceptControl_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("acceptCaption");
        QTest::addColumn<QRect>("acceptPlace"); // twips
        QTest::newRow("practice") << "Form46" << "Accept Keypresses" << QRect(-2000, 2160, 1815, 495);
        QTest::newRow("test") << "Form47" << "Accept Key Press" << QRect(-3000, 3000, 1695, 375);
    }
    void captionsAndAcceptControl()
    {
        QFETCH(QString, form);
        QFETCH(QString, acceptCaption);
        QFETCH(QRect, acceptPlace);
        openScreen(qPrintable(form));
        QCOMPARE(Navigation::current()->windowTitle(), form);
        auto *accept = child<QPushButton>("Command3");
        QCOMPARE(accept->text(), acceptCaption);
        QCOMPARE(accept->geometry(),
                 kivo::twipsRect(acceptPlace.left(), acceptPlace.top(), acceptPlace.width(), acceptPlace.height()));
    }

    // Outside an answer window digits and deletion click, and show while the display is up (the demonstration's
    // ticks 53 to 61); Enter and Space answer nothing. The typed answer starts afresh when the window opens.
    void keysOutsideAnAnswerWindow()
    {
        openScreen("Form46");
        DigitSpanPracticeScreen *s = practice();
        for (int tick = 0; tick < 60; ++tick)
            s->Timer3_Timer();
        played();
        type("64\n");
        QTest::keyClick(child("Command3"), Qt::Key_Space);
        QCOMPARE(played(), QStringList({"miniklik.wav", "miniklik.wav"}));
        QCOMPARE(s->displayText(), QStringLiteral("64")); // the first digit replaced the demonstration's "81"
        QTest::keyClick(child("Command3"), Qt::Key_Delete);
        QCOMPARE(played(), QStringList({"miniklik.wav"}));
        QCOMPARE(s->displayText(), QStringLiteral("6"));
        QCOMPARE(s->practiceAttempts(), 0);
        for (int tick = 60; tick <= 106; ++tick)
            s->Timer3_Timer();
        QVERIFY(s->answerWindowOpen());
        QCOMPARE(s->typedAnswer(), QString());
        QCOMPARE(s->practiceAttempts(), 0);

        // Before the first item of the test is spoken.
        openScreen("Form47");
        type("8\n");
        QCOMPARE(played(), QStringList({"miniklik.wav"}));
        QCOMPARE(testScreen()->typedAnswer(), QStringLiteral("8"));
        QCOMPARE(testScreen()->run().answer(1), QStringLiteral("not attempted"));
        testScreen()->Timer1_Timer();
        QVERIFY(testScreen()->answerWindowOpen());
        QCOMPARE(testScreen()->run().currentItem(), 1);
        QCOMPARE(testScreen()->typedAnswer(), QString());
    }

    // Runs of the test: what is heard and what the DigitSpan row and People hold afterwards.
    void runs_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QStringList>("answered"); // C1..C16
        QTest::addColumn<QList<int>>("times");     // T1..T16
        // An accepted answer takes 2.345 s plus 0.1 s for each digit's click; a time-out the item's limit.
        const auto timesOf = [](const QStringList &answers) {
            QList<int> t;
            for (const QString &a : answers)
                t << (a == "~85" || a == "~8" ? 140 : 23 + int(a.size()));
            while (t.size() < 16)
                t << 0;
            return t;
        };
        const auto notAttemptedAfter = [](QStringList answered) {
            while (answered.size() < 16)
                answered << "not attempted";
            return answered;
        };

        QTest::newRow("all sixteen right") << kRight << false << kRight << timesOf(kRight);

        const QStringList stop = {"85", "39", "724", "681"};
        QTest::newRow("items 3 and 4 wrong stop after 4") << stop << true << notAttemptedAfter(stop) << timesOf(stop);

        const QStringList late = {"58", "93", "427", "186", "2971", "5483", "26581", "2"};
        QTest::newRow("1 and 2 wrong go on; 5 right, 6 and 7 wrong go on, 8 wrong stops")
            << late << true << notAttemptedAfter(late) << timesOf(late);

        QStringList timed = kRight;
        timed[0] = "~85";
        timed[1] = "~8";
        QStringList timedAnswered = kRight;
        timedAnswered[1] = "not attempted";
        QTest::newRow("item 1 timed out with its digits, item 2 with one")
            << timed << false << timedAnswered << timesOf(timed);
    }
    void runs()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, stopped);
        QFETCH(QStringList, answered);
        QFETCH(QList<int>, times);
        openScreen("Form47");
        kivo::Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        testRecord().MemoryPractices = 2;
        testScreen()->Timer1_Timer();
        for (const QString &a : answers)
            answer(a);
        const QStringList heard = played();
        QCOMPARE(heard.contains("toned.wav"), stopped);
        if (stopped)
            QCOMPARE(heard.last(), QStringLiteral("toned.wav"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(digitSpan(QStringLiteral("R%1").arg(i)).toString(), kRight[i - 1]);
            QCOMPARE(digitSpan(QStringLiteral("C%1").arg(i)).toString(), answered[i - 1]);
            QCOMPARE(digitSpan(QStringLiteral("T%1").arg(i)).toInt(), times[i - 1]);
        }
        QCOMPARE(digitSpan("Number_of_practices").toString(), QStringLiteral("2"));
        QCOMPARE(people("Memory").toInt(), 1);
        QCOMPARE(people("Memory_Date").toString(), QStringLiteral("2026-12-17"));
    }

    // The lead-in, the new lengths and the overall time, from the end of item 1's wave file to the end.
    void soundsAndOverallTime()
    {
        openScreen("Form47");
        testScreen()->Timer1_Timer();
        for (const QString &a : kRight) {
            if (&a == &kRight.last())
                kivo::TenthsTimer::advanceManualClock(8); // the end falls on 111.128 s
            answer(a);
        }
        QStringList order;
        for (const QString &name : kivo::SoundPlayer::played()) {
            const QString file = QFileInfo(name).fileName();
            if (file != "beep.wav" && file != "miniklik.wav")
                order << file.chopped(4);
        }
        QCOMPARE(order.join(u' '), QStringLiteral("dgs_start item01 item02 digits_increase item03 item04 "
                                                  "digits_increase item05 item06 digits_increase item07 item08 "
                                                  "digits_increase item09 item10 digits_increase item11 item12 "
                                                  "digits_increase item13 item14 digits_increase item15 item16"));
        // After item 1's wave file: 1 s, 2.345 s, two clicks and the accepting click; then for each later item
        // 4 s of pauses, its 0.1 s wave file, 2.345 s, its digits' clicks and the accepting click, and 0.1 s for each
        // of the seven new lengths: 3.645 + 15 x 6.545 + 8.6 + 0.7 s, and 8 ms more; rounded to hundredths.
        QCOMPARE(digitSpan("TestOverallTime").toString(), QStringLiteral("111.13"));
    }

    // An item left to run out: with its digits typed they are accepted with the key click that Enter would give;
    // with others the item stays unanswered and no click sounds. Either way the next item follows.
    void timeOut_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answer");
        QTest::newRow("right digits") << "85" << "85";
        QTest::newRow("one digit") << "8" << "not attempted";
    }
    void timeOut()
    {
        QFETCH(QString, keys);
        QFETCH(QString, answer);
        openScreen("Form47");
        DigitSpanTestScreen *s = testScreen();
        s->Timer1_Timer();
        type(keys);
        played();
        kivo::TenthsTimer::advanceManualClock(13990 - 100 * keys.size()); // each click took 0.1 s of the 14
        s->Timer2_Timer();
        QVERIFY(played().isEmpty()); // not yet
        kivo::TenthsTimer::advanceManualClock(10);
        s->Timer2_Timer();
        QStringList heard = {"beep.wav", "item02.wav"};
        if (answer == keys)
            heard.prepend("miniklik.wav");
        QCOMPARE(played(), heard);
        QCOMPARE(s->run().answer(1), answer);
        QCOMPARE(s->run().time(1), 140);
        QCOMPARE(s->run().currentItem(), 2);
    }

    // Keys pressed while an item is spoken are kept and typed once its answer window opens.
    void digitsTypedWhileAnItemIsSpokenCount()
    {
        openScreen("Form47");
        kivo::InputGate::hold();
        type("85");
        testScreen()->Timer1_Timer();
        QCOMPARE(testScreen()->typedAnswer(), QString());
        kivo::InputGate::release();
        AssessmentFixture::settle();
        QCOMPARE(testScreen()->typedAnswer(), QStringLiteral("85"));
        QCOMPARE(testScreen()->displayText(), QStringLiteral("85"));
    }

    // 0 types nothing and clicks not; a tenth digit clicks and is refused; Enter with nothing typed and a
    // deletion with nothing typed do nothing.
    void keyboardEntry()
    {
        openScreen("Form47");
        DigitSpanTestScreen *s = testScreen();
        s->Timer1_Timer();
        played();
        type("\n");
        QTest::keyClick(child("Command3"), Qt::Key_Backspace);
        QTest::keyClick(child("Command3"), Qt::Key_0);
        QTest::keyClick(child("Command3"), Qt::Key_0, Qt::KeypadModifier);
        QVERIFY(played().isEmpty());
        QVERIFY(s->answerWindowOpen());
        QCOMPARE(s->run().currentItem(), 1);
        type("1234567891");
        QCOMPARE(played().size(), 10);
        QCOMPARE(s->displayText(), QStringLiteral("123456789"));
        QTest::keyClick(child("Command3"), Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(child("Command3"), Qt::Key_Delete);
        QTest::keyClick(child("Command3"), Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(played().size(), 3);
        QCOMPARE(s->displayText(), QStringLiteral("12345677"));
        QCOMPARE(s->typedAnswer(), QStringLiteral("12345677"));
    }

    void f4DuringItem7SavesNothing()
    {
        openScreen("Form47");
        testScreen()->Timer1_Timer();
        for (int i = 0; i < 6; ++i)
            answer(kRight[i]);
        QCOMPARE(testScreen()->run().currentItem(), 7);
        type("81");
        QTest::keyClick(child("Command3"), Qt::Key_F4);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(digitSpan("C1"), QVariant());
        QCOMPARE(people("Memory").toInt(), 0);
    }
};

QTEST_MAIN(WorkingMemoryTest)
#include "tst_workingmemory.moc"
