// A program asked to end while it waits for a sound: the wait ends at once, and so does every later
// wait of the screen's code on its way out, without spinning the processor.
#include "HangGuard.h"
#include "SoundOutputUp.h"
#include "WavWriter.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>

using kivo::SoundPlayer;

namespace {

// The processor time this program has used, in ms.
qint64 processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

class TstSoundQuit : public QObject
{
    Q_OBJECT

private slots:
    void quitDuringAWaitedSound();
};

void TstSoundQuit::quitDuringAWaitedSound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString longSound = dir.filePath(QStringLiteral("five-seconds.wav"));
    QVERIFY(wavtest::writeFile(longSound, wavtest::wave(1, 8000, 16, 5 * 8000)));
    QVERIFY(bringSoundOutputUp(dir.path()));

    qint64 firstEnded = -1;
    qint64 allEnded = -1;
    qint64 processor = -1;
    QTimer::singleShot(0, qApp, [&] {
        QElapsedTimer clock;
        clock.start();
        const qint64 processorBefore = processorMs();
        QTimer::singleShot(300, qApp, &QCoreApplication::quit);
        SoundPlayer::play(longSound);
        firstEnded = clock.elapsed();
        // The screen's code goes on to its next instructions before it returns to the ending loop.
        SoundPlayer::play(longSound);
        SoundPlayer::play(longSound);
        allEnded = clock.elapsed();
        processor = processorMs() - processorBefore;
    });
    {
        const HangGuard guard("the program asked to end during a wait", std::chrono::seconds(30));
        QCoreApplication::exec();
    }
    qInfo("the wait ended %lld ms after the sound began, the two after it %lld ms later; %lld ms of processor time",
          firstEnded, allEnded - firstEnded, processor);
    QVERIFY2(firstEnded >= 290 && firstEnded < 800, "the wait did not end when the program was asked to end");
    QVERIFY2(allEnded - firstEnded < 300, "a later wait went on after the program was asked to end");
    QVERIFY2(processor < 400, "the wait spun the processor");
}

QTEST_MAIN(TstSoundQuit)
#include "tst_soundquit.moc"
