/*
 * Checks that input arriving while the program waits, for a sound or a plain delay, is dropped,
 * kept for later or let through as the gate's rules say, and that sounds, waits and screen timers
 * keep their promised times. Most tests share one window with a button and an entry box, shown
 * once before the first test. Events that must arrive in the middle of a blocking call come from
 * single-shot timers, which can fire because that call runs the event loop. Test mode, instant
 * waits and the manual clock apply to the whole program, so a test that turns one on turns it off
 * again at its end.
 */
#include "HangGuard.h"
#include "SoundOutputUp.h"
#include "WavWriter.h"
#include "platform/InputGate.h"
#include "platform/Navigator.h"
#include "platform/ScreenBase.h"
#include "platform/ScreenTimer.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "platform/TenthsTimer.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace kivo;

class TstSoundGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void clickWhileHeldReachesNothing();
    void keyboardPassesWhenOnlyMouseIsHeld();
    void answerableWindowPassesWhileHeld();
    void testModeRecordsAndDoesNotWait();
    void playWaitsTheHeaderLengthAndDropsInput();
    void asyncReturnsAtOnceAndNextSoundReplacesIt();
    void cutShortWaveIsNotPlayedAndSoundsGoOn_data();
    void cutShortWaveIsNotPlayedAndSoundsGoOn();
    void waitHoldsInputAndCanBeInstant();
    void holdKeepsTheScreensKeysAndDefersItsTimers();
    void endedScreenRunsNothingMore();
    void instantHoldsMoveTheManualClock();
    void soundOutputModuleOpens();

private:
    // Holds the waves and the log written by the tests and is removed together with this object.
    QTemporaryDir m_dir;
    // Parent of the button and the entry box, which are deleted with it. The two pointers below
    // own nothing.
    QWidget m_window;
    QPushButton *m_button = nullptr;
    QLineEdit *m_edit = nullptr;
    QString wav(const QString &name, int ms);
};

QString TstSoundGate::wav(const QString &name, int ms)
{
    const QString path = m_dir.filePath(name);
    // Mono at 8000 Hz has 8 frames per millisecond, so 400 ms gives 3200 frames. A second call
    // with the same name writes to the same path.
    wavtest::writeFile(path, wavtest::wave(1, 8000, 16, 8 * ms));
    return path;
}

void TstSoundGate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    auto *layout = new QVBoxLayout(&m_window);
    m_button = new QPushButton("Next", &m_window);
    m_edit = new QLineEdit(&m_window);
    layout->addWidget(m_button);
    layout->addWidget(m_edit);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    // The output is up before any test measures time, so that opening it does not count against
    // the limits of the first timed sound.
    QVERIFY(bringSoundOutputUp(m_dir.path()));
}

void TstSoundGate::init()
{
    m_edit->clear();
    // Runs before each test: a hold left over from an earlier one would swallow this test's clicks
    // and make it fail for the wrong reason.
    QVERIFY(!InputGate::isHeld());
}

void TstSoundGate::clickWhileHeldReachesNothing()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    {
        // The hold lasts as long as this object, so the closing brace of the block is what opens
        // the gate again.
        InputHold hold;
        QVERIFY(InputGate::isHeld());
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTest::keyClicks(m_edit, "12");
        // The inner hold takes the mouse alone. Ending it must leave the outer hold whole, which
        // is why the keyboard is checked afterwards.
        InputGate::hold(false); // nested hold: the gate stays shut until both end
        InputGate::release();
        QVERIFY(InputGate::isKeyboardHeld());
        QTest::mouseClick(m_button, Qt::LeftButton);
    }
    QVERIFY(!InputGate::isHeld());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0); // dropped, not delivered late
    QCOMPARE(m_edit->text(), QString());

    // Shows that the button does react once the gate is open, so the zero above is the work of the
    // gate.
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void TstSoundGate::keyboardPassesWhenOnlyMouseIsHeld()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    // With false the hold leaves the keyboard free: the digits arrive while the click is dropped.
    InputHold hold(false);
    QTest::keyClicks(m_edit, "75");
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(m_edit->text(), QStringLiteral("75"));
    QCOMPARE(clicks.count(), 0);
}

void TstSoundGate::answerableWindowPassesWhileHeld()
{
    QWidget box;
    // The mark sits on the window but the click goes to its child button, so the gate has to
    // honour it for the widgets inside as well.
    box.setProperty("kivoInputGatePass", true);
    auto *ok = new QPushButton("OK", &box);
    box.show();
    QSignalSpy clicks(ok, &QPushButton::clicked);
    InputHold hold;
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void TstSoundGate::testModeRecordsAndDoesNotWait()
{
    const QString logPath = m_dir.filePath("sounds.log");
    // Names the file that receives one line per sound, "wait" or "async" followed by the path. It
    // is set before the first sound and removed at the end, so that later tests write no log.
    qputenv("KIVO_SOUND_LOG", logPath.toUtf8());
    SoundPlayer::setTestMode(true);
    SoundPlayer::clearPlayed();
    QVERIFY(QDir(m_dir.path()).mkpath("Sounds/Reasoning"));
    const QString longOne = m_dir.filePath("Sounds/Reasoning/intro.wav");
    wavtest::writeFile(longOne, wavtest::wave(1, 8000, 16, 8000 * 5)); // 5 s

    QElapsedTimer t;
    t.start();
    // The path is given with backslashes but must be recorded with forward slashes, which is why
    // both entries below equal longOne.
    QVERIFY(SoundPlayer::play(m_dir.path() + "\\Sounds\\Reasoning\\intro.wav"));
    QVERIFY(SoundPlayer::playAsync(longOne));
    // A missing file gives false and leaves no entry in the list or in the log.
    QVERIFY(!SoundPlayer::play(m_dir.filePath("Sounds/missing.wav")));
    QVERIFY(t.elapsed() < 1000);
    QCOMPARE(SoundPlayer::played(), QStringList({longOne, longOne}));

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()), "wait " + longOne + "\nasync " + longOne + "\n");
    qunsetenv("KIVO_SOUND_LOG");
    SoundPlayer::setTestMode(false);
}

void TstSoundGate::playWaitsTheHeaderLengthAndDropsInput()
{
    SoundPlayer::setTestMode(false);
    const QString path = wav("half.wav", 400);
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    bool playingDuring = false;
    bool heldDuring = false;
    // Fires about 100 ms into the 400 ms sound, so the states it notes and the click it sends fall
    // inside the wait.
    QTimer::singleShot(100, this, [&] {
        playingDuring = SoundPlayer::isPlaying();
        heldDuring = InputGate::isHeld();
        QTest::mouseClick(m_button, Qt::LeftButton);
    });
    QElapsedTimer t;
    t.start();
    QVERIFY(SoundPlayer::play(path));
    const qint64 took = t.elapsed();
    // The floor sits 5 ms under the 400 ms of the header to allow for rounding, and the ceiling
    // leaves room for a busy machine.
    QVERIFY2(took >= 395 && took < 1500, qPrintable(QString::number(took)));
    QVERIFY(playingDuring);
    QVERIFY(heldDuring);
    QVERIFY(!SoundPlayer::isPlaying());
    QVERIFY(!InputGate::isHeld());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);

    // A file that cannot be read is refused without leaving the player in its playing state.
    QVERIFY(!SoundPlayer::play(m_dir.filePath("none.wav")));
    QVERIFY(!SoundPlayer::isPlaying());
}

void TstSoundGate::asyncReturnsAtOnceAndNextSoundReplacesIt()
{
    SoundPlayer::setTestMode(false);
    const QString longOne = wav("long.wav", 3000);
    const QString shortOne = wav("short.wav", 200);
    QElapsedTimer t;
    t.start();
    QVERIFY(SoundPlayer::playAsync(longOne));
    QVERIFY(t.elapsed() < 500);
    QVERIFY(SoundPlayer::isPlaying());

    // A waiting play replaces the async one: it ends after its own length, not the first one's.
    t.restart();
    QVERIFY(SoundPlayer::play(shortOne));
    // The short sound takes 200 ms. Waiting for the replaced one would take up to 3000 ms and
    // break this limit.
    QVERIFY(t.elapsed() < 1500);
    QVERIFY(!SoundPlayer::isPlaying());

    QVERIFY(SoundPlayer::playAsync(longOne));
    SoundPlayer::stop();
    QVERIFY(!SoundPlayer::isPlaying());

    // Stopping ends a wait in progress.
    QTimer::singleShot(100, this, [] { SoundPlayer::stop(); });
    t.restart();
    // A sound ended early by stop() still counts as played: the call returns true after about 100
    // ms instead of 3 s.
    QVERIFY(SoundPlayer::play(longOne));
    QVERIFY(t.elapsed() < 1500);
}

void TstSoundGate::cutShortWaveIsNotPlayedAndSoundsGoOn_data()
{
    QTest::addColumn<int>("keptBytes");
    QTest::newRow("100 bytes") << 100;
    // -1 is no byte count but the mark for half of the file. It also goes into the file name, so
    // each row writes its own file.
    QTest::newRow("half the file") << -1;
}

// A wave whose data stops before its header says (header intact) goes through the real output: it is
// refused at once, and the sounds after it play and end as before.
void TstSoundGate::cutShortWaveIsNotPlayedAndSoundsGoOn()
{
    QFETCH(int, keptBytes);
    SoundPlayer::setTestMode(false);
    const QByteArray whole = wavtest::wave(1, 8000, 16, 8000); // 1 s
    const QString cut = m_dir.filePath(QStringLiteral("cut%1.wav").arg(keptBytes));
    QVERIFY(wavtest::writeFile(cut, wavtest::cutShort(whole, keptBytes)));
    const QString next = wav("next.wav", 200);

    // Ends the wait for a stuck sound after 10 s, since a test blocked inside play() could never
    // reach its own checks.
    HangGuard guard("a sound after a cut-short wave", std::chrono::seconds(10));
    QElapsedTimer t;
    t.start();
    // The results are stored and checked at the end, so that the sounds after the broken one are
    // tried whatever these two calls return.
    const bool cutPlayed = SoundPlayer::play(cut);
    const bool cutStarted = SoundPlayer::playAsync(cut);
    const qint64 cutTook = t.elapsed();
    t.restart();
    QVERIFY(SoundPlayer::play(next));
    const qint64 nextTook = t.elapsed();
    QVERIFY(SoundPlayer::playAsync(next));
    SoundPlayer::stop();

    QVERIFY(!cutPlayed);
    QVERIFY(!cutStarted);
    // The limit covers both refused calls together. Playing even the half that is present would
    // take 500 ms.
    QVERIFY2(cutTook < 100, qPrintable(QString::number(cutTook)));
    QVERIFY2(nextTook >= 195 && nextTook < 1000, qPrintable(QString::number(nextTook)));
    QVERIFY(!SoundPlayer::isPlaying());
}

void TstSoundGate::waitHoldsInputAndCanBeInstant()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    // The click comes 50 ms into a wait of 250 ms and has to be lost, as it is during a sound.
    QTimer::singleShot(50, this, [&] { QTest::mouseClick(m_button, Qt::LeftButton); });
    QElapsedTimer t;
    t.start();
    Wait::milliseconds(250);
    QVERIFY(t.elapsed() >= 245);
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);

    Wait::setInstant(true);
    t.restart();
    Wait::seconds(30);
    // Thirty seconds have to pass in under 100 ms, so an instant wait cannot be sleeping for even
    // a small part of its length.
    QVERIFY(t.elapsed() < 100);
    Wait::setInstant(false);
}

namespace {
// A screen that counts its paints, with an entry box holding the focus and a button.
class CountingScreen : public ScreenBase
{
public:
    CountingScreen()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton("OK", this);
        layout->addWidget(edit);
        layout->addWidget(button);
        resize(300, 200);
    }
    QLineEdit *edit;
    QPushButton *button;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        ScreenBase::paintEvent(e);
    }
};

bool digitKey(const QKeyEvent &e)
{
    // Digits of the number pad pass too, because Qt gives them the same key codes and tells them
    // apart by a modifier.
    return e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9;
}
} // namespace

void TstSoundGate::holdKeepsTheScreensKeysAndDefersItsTimers()
{
    // The next test starts its screens without setting these two again, so it relies on them
    // staying as they are here.
    Navigator::instance().setShowFullScreen(false);
    Navigator::instance().setQuitOnLastScreen(false);
    auto *screen = new CountingScreen;
    Navigator::instance().start(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->edit->setFocus();
    // The filter belongs to this screen: keys it accepts during a hold are stored and delivered
    // later, and others are dropped.
    InputGate::keepKeysDuringHolds(screen, digitKey);
    QSignalSpy clicks(screen->button, &QPushButton::clicked);
    int ticks = 0;
    auto *timer = new ScreenTimer(screen, 100, [&ticks] { ++ticks; });
    timer->setEnabled(true);

    int paintsDuring = -1;
    QTimer::singleShot(50, this, [&] {
        QTest::keyClick(screen->edit, Qt::Key_8);
        QTest::keyClick(screen->edit, Qt::Key_A); // not kept: dropped
        QTest::mouseClick(screen->button, Qt::LeftButton);
        QTest::keyClick(screen->edit, Qt::Key_5);
        // The count is taken before update() asks for a repaint, so a higher count after the wait
        // proves painting inside the remaining 400 ms. The starting value of -1 shows up a
        // callback that never ran.
        paintsDuring = screen->paints;
        screen->update();
    });
    Wait::milliseconds(450);
    QElapsedTimer afterHold;
    afterHold.start();
    QVERIFY2(screen->paints > paintsDuring && paintsDuring >= 0, "painting stops during a hold");
    // With a period of 100 ms the timer came due during the 450 ms wait, yet its handler may not
    // run inside the caller's code. It stays marked as due instead.
    QCOMPARE(ticks, 0);
    QVERIFY(timer->isDue());
    // The 8 and the 5 are stored. The A fails the filter, and mouse clicks are never kept.
    QCOMPARE(InputGate::keptKeyCount(), 2);
    QCOMPARE(screen->edit->text(), QString()); // not while the caller's code still runs

    // Kept keys are delivered by the event loop once the hold is over, in the order they were
    // typed.
    QCoreApplication::processEvents();
    QCOMPARE(screen->edit->text(), QStringLiteral("85"));
    QCOMPARE(clicks.count(), 0);
    // The timer came due four times and fires once, and on a busy machine once more for every period
    // that has passed since the hold.
    const qint64 since = afterHold.elapsed();
    // Whole periods are counted: 30 ms after the hold at most one tick is allowed, and after 250
    // ms at most 1 + 2 = 3.
    QVERIFY2(ticks >= 1 && ticks <= 1 + since / 100,
             qPrintable(QStringLiteral("%1 ticks %2 ms after the hold").arg(ticks).arg(since)));
    timer->setEnabled(false);

    // Keys kept across a second hold begun by the first key's handler stay in order.
    screen->edit->clear();
    // The single-shot connection is cut at its first signal, so only the first edit can begin
    // another hold.
    connect(screen->edit, &QLineEdit::textEdited, this, [](const QString &t) {
        if (t == "1")
            Wait::milliseconds(150);
    }, Qt::SingleShotConnection);
    QTimer::singleShot(30, this, [&] {
        QTest::keyClick(screen->edit, Qt::Key_1);
        QTest::keyClick(screen->edit, Qt::Key_2);
    });
    Wait::milliseconds(100);
    // Delivering the kept 1 starts a hold of 150 ms while the 2 is still waiting. The 3 typed 40
    // ms later falls into that hold and must line up behind the 2, or the box would read "132".
    QTimer::singleShot(40, this, [&] { QTest::keyClick(screen->edit, Qt::Key_3); });
    QTRY_COMPARE(screen->edit->text(), QStringLiteral("123"));
    // An empty filter ends the keeping of keys for this screen.
    InputGate::keepKeysDuringHolds(screen, {});
    Navigator::instance().start(nullptr);
}

void TstSoundGate::endedScreenRunsNothingMore()
{
    auto *screen = new CountingScreen;
    Navigator::instance().start(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->edit->setFocus();
    InputGate::keepKeysDuringHolds(screen, digitKey);
    QString typed;
    // The text is copied out because the entry box is gone by the time of the check and can no
    // longer be asked.
    connect(screen->edit, &QLineEdit::textChanged, this, [&typed](const QString &t) { typed = t; });
    int ticks = 0;
    auto *timer = new ScreenTimer(screen, 50, [&ticks] { ++ticks; });
    timer->setEnabled(true);
    QTimer::singleShot(20, this, [&] {
        // The key has to be stored before the screen is left, so that there is something to throw
        // away. The timer of 50 ms likewise comes due while the hold lasts.
        QTest::keyClick(screen->edit, Qt::Key_7);
        Navigator::instance().start(new CountingScreen); // the screen is left during the hold
    });
    Wait::milliseconds(200);
    // Runs the event loop with no hold in force, which is when a stored key or a due timer would
    // be delivered.
    QTest::qWait(150); // the ended screen is deleted meanwhile
    QCOMPARE(typed, QString());
    QCOMPARE(ticks, 0);
    QCOMPARE(InputGate::keptKeyCount(), 0);
    Navigator::instance().start(nullptr);
}

void TstSoundGate::instantHoldsMoveTheManualClock()
{
    // Switched on before the timer starts, so that its whole count is taken from the clock that
    // the test moves.
    TenthsTimer::useManualClock(true);
    TenthsTimer item;
    item.start();
    Wait::setInstant(true);
    SoundPlayer::setTestMode(true);
    Wait::seconds(2);
    QVERIFY(SoundPlayer::play(wav("spoken.wav", 1500)));
    QVERIFY(SoundPlayer::playAsync(wav("spoken.wav", 1500))); // not waited for: no time passes
    // The instant wait adds 20 tenths and the waited sound of 1500 ms adds 15. The asynchronous
    // one adds none.
    QCOMPARE(item.tenths(), 35);
    Wait::setInstant(false);
    SoundPlayer::setTestMode(false);
    TenthsTimer::useManualClock(false);
}

QTEST_MAIN(TstSoundGate)
#include "tst_soundgate.moc"

// Sounds leave through a module opened at the first sound: it is next to the programs and gives an
// output that takes a sound.
void TstSoundGate::soundOutputModuleOpens()
{
    QObject owner;
    SoundOutput *output = createSoundOutput(&owner);
    QVERIFY(output);
    // The output belongs to the object passed in and is deleted with it at the end of the test.
    QCOMPARE(output->parent(), &owner);
    // 800 bytes of 16-bit mono at 8000 Hz are 400 frames, or 50 ms. The test stops the sound
    // straight away and does not wait for the callback.
    output->play(PcmSound{QByteArray(800, '\0'), 1, 8000, 16, 2, false}, [](std::optional<QDeadlineTimer>) {});
    output->stop();
}
