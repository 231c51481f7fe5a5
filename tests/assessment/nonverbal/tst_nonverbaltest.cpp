// The non-verbal reasoning test as the test taker meets it: the title card, the spoken demonstration and the
// practice, timed items with the clock bar, the pause between items, F4, and what the end saves.
// Sounds are instant and logged; the item clock is a manual monotonic clock that the test moves on by hand (and an
// instant sound by its length); the 100 ms ticks and the pauses are run by calling their handlers.
#include "LoginFixture.h"

#include "HangGuard.h"
#include "WavWriter.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "assessment/nonverbal/NonVerbalTestScreen.h"
#include "assessment/nonverbal/PictureButton.h"
#include "platform/Clock.h"
#include "platform/TenthsTimer.h"
#include "platform/Twips.h"
#include "platform/Wait.h"
#include "platform/db/Recordset.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

namespace {

const char kCode[] = "ADAZOE123ABC";
const QColor kTimedColour(255, 0, 255);
const QColor kClockOnColour(0, 255, 0);
const QColor kClockOffColour(0, 0, 255);
const QColor kWarningColour(255, 255, 0);
const QColor kOkColour(0, 128, 0);
const QColor kOkPressedColour(0, 64, 0);

// Lengths of the fixture's sounds in ms: the clicks take 20, the spoken clips 1 s to 7 s.
constexpr int kClick = 20;
constexpr int kReason04 = 4000;

// The fixture bank: item n's right place, and a wrong one. The practice item's row names the second place, which
// the practice never reads: its answer is always the sixth picture.
int rightPlace(int n)
{
    return n == 0 ? 2 : n % 6 + 1;
}
int wrongPlace(int n)
{
    return rightPlace(n) % 6 + 1;
}

// Pictures tell what is on screen by their colour: item n's pattern is (n, 100, 200), its answer k (n, 30 k, 50).
QColor matrixColour(int n)
{
    return QColor(n, 100, 200);
}
QColor answerColour(int n, int k)
{
    return QColor(n, 30 * k, 50);
}

void writePicture(const QString &path, const QColor &colour, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, format));
}

QColor colourOf(const QPixmap &pixmap)
{
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(1, 1);
}

QString fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &p : paths)
        names << QFileInfo(p).fileName();
    return names.join(u' ');
}

} // namespace

class NonVerbalTestTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssessmentFixture> f;

    template<typename T = QWidget>
    static T *child(const char *name)
    {
        return AssessmentFixture::screenChild<T>(name);
    }
    static NonVerbalTestScreen *test() { return qobject_cast<NonVerbalTestScreen *>(Navigation::current()); }

    // The sounds played since the last call, by file name.
    static QString sounds()
    {
        const QString names = fileNames(kivo::SoundPlayer::played());
        kivo::SoundPlayer::clearPlayed();
        return names;
    }

    // The item whose pattern is on screen; -1 for none, 999 for the time-up picture.
    static int shownItem()
    {
        const QColor c = colourOf(child<QLabel>("Image2")->pixmap());
        if (!c.isValid())
            return -1;
        if (c == kTimedColour)
            return 999;
        return c.red();
    }

    // Places 1..6 whose frame is red.
    static QString redFrames()
    {
        QString red;
        for (int i = 0; i < 6; ++i) {
            const QWidget *shape = child(qPrintable(QStringLiteral("Shape1(%1)").arg(i)));
            if (shape->palette().color(QPalette::Window) == QColor(Qt::red))
                red += QString::number(i + 1);
        }
        return red;
    }

    static int barPixels() { return child("Shape3")->width(); }
    static bool barShown() { return child("Shape2")->isVisible() && child("Shape3")->isVisible(); }

    static void choose(int place)
    {
        QTest::mouseClick(child<PictureButton>(qPrintable(QStringLiteral("Image3(%1)").arg(place - 1))),
                          Qt::LeftButton);
    }
    static void pressOk()
    {
        QTest::mouseClick(child<PictureButton>("imgOKButton"), Qt::LeftButton);
        AssessmentFixture::settle(); // the end of the test changes screens once back in the event loop
    }
    static void advance(int ms) { kivo::TenthsTimer::advanceManualClock(ms); }
    // The 2-second pause, then the next item.
    static void pause()
    {
        advance(2000);
        test()->InterItemDelay_Timer();
    }
    // Ticks of the item clock, 100 ms apart.
    static void ticks(int count)
    {
        for (int i = 0; i < count && test(); ++i) {
            advance(100);
            test()->Timer2_Timer();
        }
    }
    // Answers the item on screen after `delayMs`, right or wrong.
    static void answer(bool right, int delayMs)
    {
        const int item = shownItem();
        advance(delayMs);
        choose(right ? rightPlace(item) : wrongPlace(item));
        pressOk();
    }
    // Answers items one after another ("R" right, "F" wrong, blanks ignored) with a pause before each; returns
    // the items shown.
    static QList<int> play(const QString &answers, int delayMs = 1000)
    {
        QList<int> shown;
        for (QChar a : answers) {
            if (a == u' ')
                continue;
            pause();
            shown << shownItem();
            answer(a == u'R', delayMs);
        }
        return shown;
    }

    // A new test taker in a working database with the fixture bank, its pictures and sounds; the tests menu's
    // person is current.
    void prepare()
    {
        f = std::make_unique<AssessmentFixture>();
        AssessmentFixture::makeDatabase(f->database);
        addPerson(f->database, person(kCode, "adams", "Zoe", "05/03/85"));
        {
            kivo::Connection c;
            c.openFile(f->database);
            c.beginImmediate();
            for (int n = 0; n <= 56; ++n) {
                c.execute("UPDATE Reasoning_Items SET URL_to_grid_picture = ?g, URL_to_button_1 = ?a1, "
                          "URL_to_button_2 = ?a2, URL_to_button_3 = ?a3, URL_to_button_4 = ?a4, URL_to_button_5 = ?a5, "
                          "URL_to_button_6 = ?a6, Correct_answer_button = ?r WHERE rowid = ?row",
                          {{"g", QStringLiteral("Items\\m%1.png").arg(n)}, {"a1", QStringLiteral("m%1_1.png").arg(n)},
                           {"a2", QStringLiteral("m%1_2.png").arg(n)}, {"a3", QStringLiteral("m%1_3.png").arg(n)},
                           {"a4", QStringLiteral("m%1_4.png").arg(n)}, {"a5", QStringLiteral("m%1_5.png").arg(n)},
                           {"a6", QStringLiteral("m%1_6.png").arg(n)}, {"r", rightPlace(n)}, {"row", n + 1}});
            }
            c.commit();
        }
        const QString pictures = f->program + "/Pictures/Reasoning/";
        for (int n = 0; n <= 56; ++n) {
            writePicture(pictures + QStringLiteral("m%1.png").arg(n), matrixColour(n));
            for (int k = 1; k <= 6; ++k)
                writePicture(pictures + QStringLiteral("m%1_%2.png").arg(n).arg(k), answerColour(n, k));
        }
        writePicture(f->program + "/SYSTEM/timed.bmp", kTimedColour, "BMP");
        writePicture(f->program + "/Pictures/Screens/clock_on.png", kClockOnColour);
        writePicture(f->program + "/Pictures/Screens/clock_off.png", kClockOffColour);
        writePicture(f->program + "/Pictures/Screens/warning.png", kWarningColour);
        writePicture(f->program + "/Pictures/Screens/ok.png", kOkColour);
        writePicture(f->program + "/Pictures/Screens/ok_pressed.png", kOkPressedColour);
        QDir().mkpath(f->program + "/Sounds/Reasoning");
        for (int i = 1; i <= 7; ++i)
            wavtest::writeFile(f->program + QStringLiteral("/Sounds/Reasoning/reason0%1.wav").arg(i),
                               wavtest::wave(1, 8000, 16, 8 * 1000 * i));
        for (auto [name, ms] : {std::pair{"clickb.wav", kClick}, std::pair{"miniklik.wav", kClick},
                                std::pair{"warning.wav", 300}, std::pair{"timeout.wav", 600},
                                std::pair{"default.wav", 100}})
            wavtest::writeFile(f->program + "/SYSTEM/" + name, wavtest::wave(1, 8000, 16, 8 * ms));

        QVERIFY(f->start());
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);
        // The wall clock stands still just before midnight: the test's length comes from the monotonic clock.
        kivo::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));
        kivo::TenthsTimer::useManualClock(true);
        kivo::Wait::setInstant(true);
    }

    // From the title card through the spoken demonstration: the practice is answerable.
    static void openTest()
    {
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        AssessmentFixture::click("HotLabel2");
        QVERIFY(test());
        test()->Timer1_Timer();
    }

    // Through the practice to the first probe on screen.
    static void toFirstProbe()
    {
        openTest();
        choose(6);
        pressOk();
        pause();
        QCOMPARE(shownItem(), 1);
        sounds();
    }

    QVariantMap row(const QString &table) const
    {
        kivo::Connection c;
        c.openFile(f->database);
        kivo::Recordset rs;
        rs.open(c, QStringLiteral("SELECT * FROM %1 WHERE StudentCode = ?c").arg(table), kivo::LockType::ReadOnly,
                {{"c", QString::fromLatin1(kCode)}});
        QVariantMap out;
        if (!rs.eof())
            for (const QString &name : rs.fieldNames())
                out[name] = rs.field(name);
        return out;
    }

private slots:
    void cleanup()
    {
        kivo::TenthsTimer::useManualClock(false);
        kivo::Wait::setInstant(false);
        kivo::SoundPlayer::setTestMode(true);
        kivo::Clock::reset();
        kivo::SoundPlayer::clearPlayed();
        f.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void titleCardOpensTheDemonstration()
    {
        prepare();
        QFile::remove(f->program + "/Pictures/Reasoning/m0_3.png"); // a missing picture leaves its place empty
        QFile::remove(f->program + "/Sounds/Reasoning/reason02.wav"); // a missing sound plays the default tone
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        QCOMPARE(child<QLabel>("Label1(3)")->text(), QStringLiteral("Reasoning"));
        QCOMPARE(child<HotLabel>("HotLabel2")->Caption(), QStringLiteral("Click here to start"));

        AssessmentFixture::click("HotLabel2");
        QVERIFY(test());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QCOMPARE(shownItem(), -1);
        QCOMPARE(sounds(), QString());

        test()->Timer1_Timer();
        QCOMPARE(sounds(), QStringLiteral("reason01.wav default.wav reason03.wav"));
        QCOMPARE(shownItem(), 0);
        for (int k = 1; k <= 6; ++k) {
            const QColor expected = k == 3 ? QColor() : answerColour(0, k);
            QCOMPARE(colourOf(child<PictureButton>(qPrintable(QStringLiteral("Image3(%1)").arg(k - 1)))->picture()),
                     expected);
        }
        QVERIFY(child<PictureButton>("Image4")->picture().isNull()); // no clock icon in the practice
        QVERIFY(!barShown());
        QVERIFY(QGuiApplication::overrideCursor()->shape() != Qt::BlankCursor);

        // The clock icon does nothing in the practice.
        QTest::mouseClick(child<PictureButton>("Image4"), Qt::LeftButton);
        QCOMPARE(sounds(), QString());
        QVERIFY(!barShown());
    }

    // Spoken clips whose data stops before their headers say, played for real: each gives the default tone
    // in its place, the demonstration ends with the answers shown and the practice goes on.
    void cutShortSoundsLetTheDemonstrationEnd_data()
    {
        QTest::addColumn<int>("keptBytes");
        QTest::newRow("100 bytes") << 100;
        QTest::newRow("half of each file") << -1;
    }

    void cutShortSoundsLetTheDemonstrationEnd()
    {
        QFETCH(int, keptBytes);
        prepare();
        for (int i = 1; i <= 7; ++i) {
            const QByteArray whole = wavtest::wave(1, 8000, 16, 8 * 1000 * i);
            wavtest::writeFile(f->program + QStringLiteral("/Sounds/Reasoning/reason0%1.wav").arg(i),
                               wavtest::cutShort(whole, keptBytes));
        }
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        AssessmentFixture::click("HotLabel2");
        kivo::SoundPlayer::setTestMode(false);

        HangGuard guard("the demonstration with cut-short sounds", std::chrono::seconds(10));
        QElapsedTimer t;
        t.start();
        test()->Timer1_Timer(); // reason01 to reason03: three default tones of 100 ms
        const qint64 took = t.elapsed();
        // Each tone is waited from when the server begins to play it, which a busy machine's server
        // does a few hundred ms late; the clips' headers would make it three seconds.
        QVERIFY2(took >= 295 && took < 2500, qPrintable(QString::number(took)));
        QCOMPARE(shownItem(), 0);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(colourOf(child<PictureButton>(qPrintable(QStringLiteral("Image3(%1)").arg(k - 1)))->picture()),
                     answerColour(0, k));

        choose(6);
        pressOk(); // reason04, cut short too
        QVERIFY(test());
        QVERIFY(!test()->inPractice());
    }

    void practiceAcceptsOnlyTheSixthPicture_data()
    {
        QTest::addColumn<QList<int>>("choices"); // 0: OK pressed with nothing newly chosen
        QTest::addColumn<QString>("expectedSounds");
        QTest::newRow("right at once") << QList<int>{6} << "clickb.wav reason04.wav";
        QTest::newRow("wrong, then right") << QList<int>{2, 6} << "clickb.wav reason05.wav clickb.wav reason04.wav";
        QTest::newRow("wrong twice") << QList<int>{1, 3} << "clickb.wav reason05.wav clickb.wav reason06.wav reason07.wav";
        QTest::newRow("OK again on the same wrong choice") << QList<int>{4, 0} << "clickb.wav reason05.wav reason06.wav reason07.wav";
    }
    void practiceAcceptsOnlyTheSixthPicture()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, expectedSounds);
        prepare();
        openTest();
        sounds();

        // OK looks pressed while the mouse button is down on it; without a choice it does nothing.
        auto *ok = child<PictureButton>("imgOKButton");
        QTest::mousePress(ok, Qt::LeftButton);
        QCOMPARE(ok->grab().toImage().pixelColor(10, 10), kOkPressedColour);
        QTest::mouseRelease(ok, Qt::LeftButton);
        QCOMPARE(ok->grab().toImage().pixelColor(10, 10), kOkColour);
        QCOMPARE(sounds(), QString());
        QCOMPARE(shownItem(), 0);
        QCOMPARE(redFrames(), QString());

        for (int i = 0; i < choices.size(); ++i) {
            if (choices[i])
                choose(choices[i]);
            pressOk();
            if (i == 0 && choices.size() > 1) {
                // A first wrong answer: the pattern again, the choice kept red, no right answer shown.
                QCOMPARE(shownItem(), 0);
                QCOMPARE(redFrames(), QString::number(choices[0]));
                QCOMPARE(test()->Selection(), choices[0]);
                QVERIFY(child<QLabel>("Image1")->pixmap().isNull());
                QVERIFY(test()->inPractice());
            }
        }
        QCOMPARE(sounds(), expectedSounds);

        // On to the test: the clock icon, an empty screen for the pause, then probe 1 with its click and bar.
        QVERIFY(!test()->inPractice());
        QCOMPARE(colourOf(child<PictureButton>("Image4")->picture()), kClockOnColour);
        QCOMPARE(shownItem(), -1);
        QVERIFY(child<QLabel>("Image1")->pixmap().isNull());
        QCOMPARE(redFrames(), QString());
        pause();
        QCOMPARE(shownItem(), 1);
        QCOMPARE(colourOf(child<PictureButton>("Image3(0)")->picture()), answerColour(1, 1));
        QCOMPARE(sounds(), QStringLiteral("clickb.wav"));
        QVERIFY(barShown());
        QCOMPARE(barPixels(), 0);
    }

    // The second wrong practice answer shows the sixth picture in the pattern's corner while reason06 and
    // reason07 are spoken (here played for real, to their length).
    void secondWrongPracticeShowsTheRightPiece()
    {
        prepare();
        openTest();
        choose(2);
        pressOk();
        choose(2);
        for (const char *clip : {"reason06.wav", "reason07.wav"})
            wavtest::writeFile(f->program + "/Sounds/Reasoning/" + clip, wavtest::wave(1, 8000, 16, 8 * 200));
        kivo::SoundPlayer::setTestMode(false);
        kivo::TenthsTimer::useManualClock(false);
        QColor corner, pattern;
        QTimer::singleShot(100, test(), [&] {
            corner = colourOf(child<QLabel>("Image1")->pixmap());
            pattern = colourOf(child<QLabel>("Image2")->pixmap());
        });
        pressOk();
        QCOMPARE(corner, answerColour(0, 6));
        QCOMPARE(pattern, matrixColour(0));
        QVERIFY(child<QLabel>("Image1")->pixmap().isNull());
        QVERIFY(!test()->inPractice());
    }

    // What one timed item shows and stores: the warning, the bar, the time-out, the answer's time.
    void timedItem_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("tenths");
        QTest::newRow("untouched runs out") << "none" << "F" << 300;
        QTest::newRow("right choice unconfirmed at the time-out") << "choose right" << "P" << 300;
        QTest::newRow("wrong choice unconfirmed at the time-out") << "choose wrong" << "F" << 300;
        QTest::newRow("bar hidden, the time-out still comes") << "hide bar" << "F" << 300;
        QTest::newRow("answered within 100 ms") << "quick" << "P" << 0;
        QTest::newRow("answered after 12.38 s, truncated") << "12380" << "P" << 123;
    }
    void timedItem()
    {
        QFETCH(QString, action);
        QFETCH(QString, mark);
        QFETCH(int, tenths);
        prepare();
        toFirstProbe();

        if (action == "quick") {
            advance(40); // with both clicks 80 ms after the showing
            choose(rightPlace(1));
            pressOk();
        } else if (action == "12380") {
            answer(true, 12380 - 2 * kClick); // 12.4 s after the showing, after both clicks
        } else {
            if (action == "choose right")
                choose(rightPlace(1));
            if (action == "choose wrong")
                choose(wrongPlace(1));
            if (action == "hide bar") {
                QTest::mouseClick(child<PictureButton>("Image4"), Qt::LeftButton);
                QVERIFY(!barShown());
                QCOMPARE(colourOf(child<PictureButton>("Image4")->picture()), kClockOffColour);
                QCOMPARE(sounds(), QStringLiteral("miniklik.wav"));
            }
            sounds();
            const int elapsed = action == "none" || action == "hide bar" ? kClick : 2 * kClick;
            // Up to 19.9 s: no warning. The bar grows once a second.
            ticks((19900 - elapsed) / 100 + 1);
            QVERIFY(child<QLabel>("Image7")->pixmap().isNull());
            QCOMPARE(sounds(), QString());
            if (action != "hide bar")
                QCOMPARE(barPixels(), kivo::twipsToPixels(19 * 150));
            // At 20.0 s the warning icon, its sound, and a 3000-twip bar.
            ticks(1);
            QCOMPARE(colourOf(child<QLabel>("Image7")->pixmap()), kWarningColour);
            QCOMPARE(sounds(), QStringLiteral("warning.wav"));
            QCOMPARE(barPixels(), kivo::twipsToPixels(3000));
            QCOMPARE(barShown(), action != "hide bar");
            // Just before 30.0 s the item still waits; at 30.0 s it is over.
            ticks(99);
            QCOMPARE(shownItem(), 1);
            QVERIFY(test()->isAnswerable());
            ticks(1);
            QCOMPARE(shownItem(), 999);
            QCOMPARE(sounds(), QStringLiteral("timeout.wav"));
            QCOMPARE(barPixels(), kivo::twipsToPixels(4500));
            QVERIFY(!test()->isAnswerable());
            QCOMPARE(redFrames(), QString());
        }

        // On to the end of the test: from probe 1 right through the jumps, from probe 1 wrong by the
        // discontinue rule.
        play(mark == "P" ? "RRRR RRR RRR" : "FFF RFRFF RF");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        const QVariantMap saved = row("Reasoning");
        QCOMPARE(saved["Item_1"].toString(), mark);
        QCOMPARE(saved["T1"].toInt(), tenths);
    }

    // A table of answer sequences: the items shown, and every Item_n and Tn saved.
    void answerSequences_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("next"); // shown after the list, for sequences that go on

        QTest::newRow("five right probes, jumps past 56")
            << "RRRRR RRR RRR" << QList<int>{1, 2, 3, 4, 5, 49, 50, 51, 54, 55, 56} << QList<int>{};
        QTest::newRow("49, 50, 51 right and 54, 55, 56 wrong go on at 47")
            << "RRRRR RRR FFF RRR" << QList<int>{1, 2, 3, 4, 5, 49, 50, 51, 54, 55, 56, 47, 48, 52} << QList<int>{};
        QTest::newRow("probe 1 wrong, drop back to 9, discontinued at the tenth main answer")
            << "F FFF RFRFF RF" << QList<int>{1, 16, 17, 18, 9, 10, 11, 12, 13, 14, 15} << QList<int>{};
        QTest::newRow("probes 1 and 2 right and 3 wrong start at 31")
            << "RRF" << QList<int>{1, 2, 3} << QList<int>{31};
        QTest::newRow("drop back to 9 skips the given 16..18 later")
            << "F FFF RRR RR" << QList<int>{1, 16, 17, 18, 9, 10, 11, 14, 15} << QList<int>{19};
    }
    void answerSequences()
    {
        QFETCH(QString, answers);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, next);
        prepare();
        openTest();
        choose(6);
        pressOk();

        // Each answer a little later than the one before: the i-th after (i + 1) * 700 ms, i.e. 7 (i + 1) tenths
        // with both clicks.
        QList<int> seen;
        QString given;
        for (QChar a : answers) {
            if (a == u' ')
                continue;
            QVERIFY2(test(), "an item was asked for after the end");
            pause();
            seen << shownItem();
            answer(a == u'R', (given.size() + 1) * 700 - 2 * kClick);
            given += a;
        }
        QCOMPARE(seen, shown);
        if (!next.isEmpty()) {
            pause();
            QCOMPARE(shownItem(), next.first());
            QCOMPARE(row("Reasoning")["Item_1"].toString(), QString()); // nothing saved while the test goes on
            return;
        }

        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        const QVariantMap saved = row("Reasoning");
        for (int n = 1; n <= 56; ++n) {
            const int at = int(shown.indexOf(n));
            const QString mark = at < 0 ? "---" : (given[at] == u'R' ? "P" : "F");
            QCOMPARE(saved[QStringLiteral("Item_%1").arg(n)].toString(), mark);
            QCOMPARE(saved[QStringLiteral("T%1").arg(n)].toInt(), at < 0 ? 0 : 7 * (at + 1));
        }
    }

    // A click and OK in the pause change nothing; the next item's time runs from its own showing.
    void pauseTakesNoAnswer()
    {
        prepare();
        toFirstProbe();
        answer(true, 1000);
        sounds();
        choose(rightPlace(2));
        pressOk();
        QCOMPARE(sounds(), QString());
        QCOMPARE(test()->Selection(), 0);
        QCOMPARE(redFrames(), QString());
        QCOMPARE(test()->rule().currentItem(), 2);
        QCOMPARE(test()->rule().mark(2), QStringLiteral("---"));
        advance(5000);
        pause();
        QCOMPARE(shownItem(), 2);
        sounds();
        pressOk(); // nothing chosen: nothing happens
        QCOMPARE(sounds(), QString());
        QCOMPARE(shownItem(), 2);
        QVERIFY(test()->isAnswerable());
        answer(false, 2000 - 2 * kClick);
        play("FFF RFRFF RF");
        const QVariantMap saved = row("Reasoning");
        QCOMPARE(saved["Item_2"].toString(), QStringLiteral("F"));
        QCOMPARE(saved["T2"].toInt(), 20);
    }

    // The end: the record, the done-flag with today's date and the whole time, "Thank you", and the tests menu
    // offering the verbal test only, with the test mode set.
    void endSavesAndThanks()
    {
        prepare();
        openTest();
        choose(6);
        pressOk(); // the test's time runs from the end of reason03
        QList<int> shown = play("RRRRR RRR RRR", 1000 - 2 * kClick);
        QCOMPARE(shown.size(), 11);

        QCOMPARE(Navigation::currentName(), QStringLiteral("Form49"));
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("Thank you"));
        const QVariantMap person = row("People");
        QCOMPARE(person["Reasoning"].toInt(), 1);
        QCOMPARE(person["Reasoning_Date"].toString(), QStringLiteral("2024-03-05"));
        // Practice: the click on the sixth picture and reason04; then eleven pauses of 2 s and eleven items of 1 s.
        const int ms = kClick + kReason04 + 11 * 2000 + 11 * 1000;
        QCOMPARE(row("Reasoning")["TestOverallTime"].toString(), QString::number(ms / 1000.0, 'f', 2));

        qobject_cast<ThankYouScreen *>(Navigation::current())->Timer1_Timer();
        AssessmentFixture::settle();
        auto *menu = qobject_cast<TestsMenuScreen *>(Navigation::current());
        QVERIFY(menu);
        menu->Timer1_Timer();
        QString enabled;
        for (const char *name : {"HotLabel1", "HotLabel2", "HotLabel3", "HotLabel4", "HotLabel5"})
            enabled += child(name)->isEnabled() ? u'1' : u'0';
        QCOMPARE(enabled, QStringLiteral("01000"));
        const AssessmentState &state = assessmentState();
        QVERIFY(state.ReasoningLevel >= 1 && state.ReasoningLevel <= 5);
        QCOMPARE(state.TestMode, state.ReasoningLevel == 5 ? QStringLiteral("FAST") : QStringLiteral("NORMAL"));
    }

    // F4 at any time goes back to the tests menu with nothing saved; a new start repeats the demonstration.
    void f4SavesNothing()
    {
        prepare();
        toFirstProbe();
        answer(true, 1000);
        pause();
        QTest::keyClick(test(), Qt::Key_F4);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(row("People")["Reasoning"].toInt(), 0);
        QCOMPARE(row("Reasoning")["Item_1"].toString(), QString());

        sounds();
        openTest();
        QCOMPARE(sounds(), QStringLiteral("reason01.wav reason02.wav reason03.wav"));
        QVERIFY(test()->inPractice());
        QCOMPARE(test()->rule().currentItem(), 1);
        QCOMPARE(test()->rule().mark(1), QStringLiteral("---"));
    }

    // A bank too short for the test: the box, then back to the tests menu; nothing is spoken.
    void shortBankGoesBack()
    {
        prepare();
        {
            kivo::Connection c;
            c.openFile(f->database);
            c.execute("DELETE FROM Reasoning_Items WHERE rowid = 57");
        }
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        AssessmentFixture::click("HotLabel2");
        QTRY_COMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(f->boxes().size(), 1);
        QCOMPARE(f->boxes().first().text,
                 QStringLiteral("The table Reasoning_Items holds 56 rows; the test needs 57. The test cannot start."));
        QCOMPARE(sounds(), QString());
    }

    // F4 pressed while the demonstration speaks (played for real) is kept and leaves once the speech is over.
    void f4WhileSpeaking()
    {
        prepare();
        for (int i = 1; i <= 3; ++i)
            wavtest::writeFile(f->program + QStringLiteral("/Sounds/Reasoning/reason0%1.wav").arg(i),
                               wavtest::wave(1, 8000, 16, 8 * 100));
        Navigation::show(QStringLiteral("Form20"));
        AssessmentFixture::settle();
        AssessmentFixture::click("HotLabel2");
        kivo::SoundPlayer::setTestMode(false);
        QTimer::singleShot(50, test(), [] { QTest::keyClick(test(), Qt::Key_F4); });
        test()->Timer1_Timer();
        QTRY_COMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(row("People")["Reasoning"].toInt(), 0);
    }
};

QTEST_MAIN(NonVerbalTestTest)
#include "tst_nonverbaltest.moc"
