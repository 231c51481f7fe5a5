// The presentation services of the tests: shuffled answer places, the pointers, the sounds.
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "platform/CursorFile.h"
#include "platform/Random.h"
#include "platform/SoundPlayer.h"
#include "platform/TenthsTimer.h"
#include "platform/Wait.h"
#include "WavWriter.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <stdexcept>

// Exercises the presentation helpers against a temporary program folder with a SYSTEM subfolder,
// where each test writes the pointer and sound files it needs. The random layouts are made
// repeatable by seeding the shared generator and are read from the global RandomOrder. Sounds are
// checked in two ways: in test mode through the list of files played and a clock moved by hand,
// and in real time by measuring how long a call takes. These switches are static and shared, so
// each sound test sets the mode it needs.
class TstPresentation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

    QString system(const QString &name) const { return m_program.filePath("SYSTEM/" + name); }
    // At 8000 samples a second one millisecond is 8 samples, so 300 ms takes 2400.
    void writeWave(const QString &path, int ms) const { wavtest::writeFile(path, wavtest::wave(1, 8000, 16, 8 * ms)); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_program.filePath("SYSTEM")));
        resetAssessmentState();
        // Set after the reset, so that the reset cannot undo it.
        assessmentState().programFolder = m_program.path();
    }

    void randomOrder_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("m");
        QTest::newRow("nine syllables over nine buttons") << 9 << 9;
        QTest::newRow("five words over twenty buttons") << 5 << 20;
        QTest::newRow("the most the array holds") << 20 << 20;
    }

    void randomOrder()
    {
        QFETCH(int, n);
        QFETCH(int, m);
        kivo::Random::instance().seed(1234);
        Make_Random_Order(n, m);
        // Kept as a copy, because the next call writes a new layout into RandomOrder.
        const auto first = RandomOrder;
        std::set<int> seen;
        for (int k = 1; k <= n; ++k) {
            QVERIFY2(first[k] >= 1 && first[k] <= m, qPrintable(QString::number(first[k])));
            seen.insert(first[k]);
        }
        // The set drops duplicates, so n distinct values mean that no place was drawn twice.
        QCOMPARE(int(seen.size()), n);
        // Slots are counted from 1. Slot 0 and the slots after n must be 0, so nothing is left
        // over from an earlier, longer layout.
        QCOMPARE(first[0], 0);
        for (int k = n + 1; k <= 20; ++k)
            QCOMPARE(first[k], 0);

        // The same seed gives the same layout; draws that follow give others.
        kivo::Random::instance().seed(1234);
        Make_Random_Order(n, m);
        QVERIFY(RandomOrder == first);
        bool differs = false;
        // A single new draw could match the first by chance; five in a row will not.
        for (int i = 0; i < 5 && !differs; ++i) {
            Make_Random_Order(n, m);
            differs = RandomOrder != first;
        }
        QVERIFY(differs);
    }

    void randomOrderReachesEveryPlace()
    {
        kivo::Random::instance().seed(7);
        // One more than needed in both directions, so that slots 1 to 5 and places 1 to 20 index
        // directly.
        std::array<std::array<int, 21>, 6> counts{};
        // Each slot should meet each of the 20 places about 4000 / 20 = 200 times. The limits, 121
        // to 279, leave 79 either way, more than five standard deviations, and the fixed seed
        // makes the outcome repeatable.
        for (int i = 0; i < 4000; ++i) {
            Make_Random_Order(5, 20);
            for (int k = 1; k <= 5; ++k)
                ++counts[k][RandomOrder[k]];
        }
        for (int k = 1; k <= 5; ++k)
            for (int v = 1; v <= 20; ++v)
                QVERIFY2(counts[k][v] > 120 && counts[k][v] < 280, qPrintable(QStringLiteral("slot %1 value %2: %3").arg(k).arg(v).arg(counts[k][v])));
    }

    void randomOrderRefusesWhatCannotBeDrawn()
    {
        // Three separate limits: more places wanted than exist, more than the 20 slots of the
        // array, and none at all.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Make_Random_Order(6, 5));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Make_Random_Order(21, 30));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Make_Random_Order(0, 5));
    }

    void pointers()
    {
        // A 32 x 32 pointer whose hot spot the file carries at (5, 3).
        QImage arrow(32, 32, QImage::Format_ARGB32);
        arrow.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the image is finished
        // before it is written to the file.
        QPainter(&arrow).fillRect(5, 3, 10, 20, Qt::black);
        QVERIFY(kivo::writeCursorFile(system("large.cur"), arrow, QPoint(5, 3), nullptr));
        QImage blank(32, 32, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QVERIFY(kivo::writeCursorFile(system("nocursor.cur"), blank, QPoint(0, 0), nullptr));

        Show_Large_Cursor();
        QCursor *large = QGuiApplication::overrideCursor();
        QVERIFY(large);
        QCOMPARE(large->shape(), Qt::BitmapCursor);
        QCOMPARE(large->hotSpot(), QPoint(5, 3));
        const QImage shown = large->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(32, 32));
        // (6, 4) lies inside the painted rectangle, which begins at (5, 3); (0, 0) lies outside
        // and must have stayed transparent.
        QCOMPARE(qAlpha(shown.pixel(6, 4)), 255);
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);

        Hide_Cursor(); // replaces the large pointer, does not stack on it
        QCursor *hidden = QGuiApplication::overrideCursor();
        QCOMPARE(hidden->shape(), Qt::BitmapCursor);
        // The shape is a bitmap here too, so only the pixels can show that the pointer is
        // invisible.
        const QImage none = hidden->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < none.height(); ++y)
            for (int x = 0; x < none.width(); ++x)
                QCOMPARE(qAlpha(none.pixel(x, y)), 0);
        // A single restore must clear the override, which proves that the two calls left one entry
        // on Qt's cursor stack.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());

        // Without the files: the standard arrow, and a pointer that shows nothing all the same.
        QFile::remove(system("large.cur"));
        QFile::remove(system("nocursor.cur"));
        Show_Large_Cursor();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        Hide_Cursor();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QGuiApplication::restoreOverrideCursor();
    }

    void missingWavePlaysTheDefaultTone()
    {
        writeWave(system("default.wav"), 300);
        writeWave(m_program.filePath("spoken.wav"), 200);
        // The file exists and starts like a wave file but holds no usable sound, so testing for
        // its existence alone would not find the fault.
        QFile broken(m_program.filePath("broken.wav"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("RIFF....WAVEjunk");
        broken.close();

        kivo::SoundPlayer::setTestMode(true);
        // Waits return at once and move the manual clock instead, so the durations can be added up
        // exactly without real waiting.
        kivo::Wait::setInstant(true);
        kivo::SoundPlayer::clearPlayed();
        kivo::TenthsTimer::useManualClock(true);
        kivo::TenthsTimer clock;
        clock.start();
        Play_Sound(m_program.filePath("missing.wav"));
        Play_Sound(m_program.filePath("broken.wav"));
        // The backslash paths here and in the next call must be found like those with forward
        // slashes; the list below expects forward slashes.
        Play_Sound_Async(m_program.path() + "\\nothing.wav");
        Play_Sound(m_program.path() + "\\spoken.wav");
        Wait_Seconds(1);
        QCOMPARE(kivo::SoundPlayer::played(),
                 QStringList({system("default.wav"), system("default.wav"), system("default.wav"),
                              m_program.filePath("spoken.wav")}));
        QCOMPARE(clock.milliseconds(), 300 + 300 + 200 + 1000); // the async tone is not waited for
        // Both switches are static, and the measurements that follow need real time again.
        kivo::TenthsTimer::useManualClock(false);
        kivo::Wait::setInstant(false);

        // In real time the default tone is waited for like the sound it stands in for.
        kivo::SoundPlayer::setTestMode(false);
        QElapsedTimer t;
        t.start();
        Play_Sound(m_program.filePath("missing.wav"));
        // The lower bound allows a few milliseconds for rounding below the 300 ms of the tone; the
        // upper one allows for a slow start of the sound system.
        QVERIFY2(t.elapsed() >= 295 && t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    }

    void asyncSoundIsReplacedByTheNext()
    {
        kivo::SoundPlayer::setTestMode(false);
        // Long enough that it cannot have ended by itself while the test is waiting.
        writeWave(m_program.filePath("long.wav"), 3000);
        writeWave(m_program.filePath("short.wav"), 200);
        QElapsedTimer t;
        t.start();
        Play_Sound_Async(m_program.filePath("long.wav"));
        // The call must return while the sound is still playing, far sooner than its three
        // seconds.
        QVERIFY(t.elapsed() < 500);
        QVERIFY(kivo::SoundPlayer::isPlaying());
        Play_Sound_Async(m_program.filePath("short.wav"));
        // The short one ends 200 ms after the server begins to play it (at most a second late); the
        // long one would play on for three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!kivo::SoundPlayer::isPlaying(), 1600);
    }

    void clickSound()
    {
        writeWave(system("miniklik.wav"), 20);
        kivo::SoundPlayer::setTestMode(true);
        // The list of sounds played is shared by all tests, so earlier entries have to go first.
        kivo::SoundPlayer::clearPlayed();
        Play_Click_Sound();
        QCOMPARE(kivo::SoundPlayer::played(), QStringList{system("miniklik.wav")});
    }
};

// Override pointers and pixmaps need a GUI application, which the guiless main would not create.
QTEST_MAIN(TstPresentation)
#include "tst_presentation.moc"
