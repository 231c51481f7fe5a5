#include "WavWriter.h"
#include "platform/InputGate.h"
#include "platform/SoundPlayer.h"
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
    void waitHoldsInputAndCanBeInstant();

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    QPushButton *m_button = nullptr;
    QLineEdit *m_edit = nullptr;
    QString wav(const QString &name, int ms);
};

QString TstSoundGate::wav(const QString &name, int ms)
{
    const QString path = m_dir.filePath(name);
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
}

void TstSoundGate::init()
{
    m_edit->clear();
    QVERIFY(!InputGate::isHeld());
}

void TstSoundGate::clickWhileHeldReachesNothing()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    {
        InputHold hold;
        QVERIFY(InputGate::isHeld());
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTest::keyClicks(m_edit, "12");
        InputGate::hold(false); // nested hold: the gate stays shut until both end
        InputGate::release();
        QVERIFY(InputGate::isKeyboardHeld());
        QTest::mouseClick(m_button, Qt::LeftButton);
    }
    QVERIFY(!InputGate::isHeld());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0); // dropped, not delivered late
    QCOMPARE(m_edit->text(), QString());

    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void TstSoundGate::keyboardPassesWhenOnlyMouseIsHeld()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    InputHold hold(false);
    QTest::keyClicks(m_edit, "75");
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(m_edit->text(), QStringLiteral("75"));
    QCOMPARE(clicks.count(), 0);
}

void TstSoundGate::answerableWindowPassesWhileHeld()
{
    QWidget box;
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
    qputenv("KIVO_SOUND_LOG", logPath.toUtf8());
    SoundPlayer::setTestMode(true);
    SoundPlayer::clearPlayed();
    QVERIFY(QDir(m_dir.path()).mkpath("Sounds/Reasoning"));
    const QString longOne = m_dir.filePath("Sounds/Reasoning/intro.wav");
    wavtest::writeFile(longOne, wavtest::wave(1, 8000, 16, 8000 * 5)); // 5 s

    QElapsedTimer t;
    t.start();
    QVERIFY(SoundPlayer::play(m_dir.path() + "\\Sounds\\Reasoning\\intro.wav"));
    QVERIFY(SoundPlayer::playAsync(longOne));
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
    QTimer::singleShot(100, this, [&] {
        playingDuring = SoundPlayer::isPlaying();
        heldDuring = InputGate::isHeld();
        QTest::mouseClick(m_button, Qt::LeftButton);
    });
    QElapsedTimer t;
    t.start();
    QVERIFY(SoundPlayer::play(path));
    const qint64 took = t.elapsed();
    QVERIFY2(took >= 395 && took < 1500, qPrintable(QString::number(took)));
    QVERIFY(playingDuring);
    QVERIFY(heldDuring);
    QVERIFY(!SoundPlayer::isPlaying());
    QVERIFY(!InputGate::isHeld());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);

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
    QVERIFY(t.elapsed() < 1500);
    QVERIFY(!SoundPlayer::isPlaying());

    QVERIFY(SoundPlayer::playAsync(longOne));
    SoundPlayer::stop();
    QVERIFY(!SoundPlayer::isPlaying());

    // Stopping ends a wait in progress.
    QTimer::singleShot(100, this, [] { SoundPlayer::stop(); });
    t.restart();
    QVERIFY(SoundPlayer::play(longOne));
    QVERIFY(t.elapsed() < 1500);
}

void TstSoundGate::waitHoldsInputAndCanBeInstant()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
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
    QVERIFY(t.elapsed() < 100);
    Wait::setInstant(false);
}

QTEST_MAIN(TstSoundGate)
#include "tst_soundgate.moc"
