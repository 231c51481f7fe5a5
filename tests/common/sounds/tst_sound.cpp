// The administration program's sounds.
#include "HangGuard.h"
#include "SoundOutputUp.h"
#include "WavWriter.h"
#include "admin/core/AdminState.h"
#include "common/sounds/Sounds.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

// A silent 8-bit mono wave of the given length.
void writeWave(const QString &path, int milliseconds)
{
    const int rate = 8000;
    const quint32 dataBytes = quint32(rate * milliseconds / 1000);
    QByteArray b;
    auto u32 = [&b](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto u16 = [&b](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    b += "RIFF"; u32(36 + dataBytes); b += "WAVE";
    b += "fmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    b += "data"; u32(dataBytes); b += QByteArray(int(dataBytes), char(0x80));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

} // namespace

class SoundTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(bringSoundOutputUp(m_tmp.path())); }

    void clickSound()
    {
        resetAdminState();
        adminState().programFolder = m_tmp.path();
        QDir().mkpath(m_tmp.filePath("SYSTEM"));
        writeWave(m_tmp.filePath("SYSTEM/miniklik.wav"), 20);
        kivo::SoundPlayer::setTestMode(true);
        kivo::SoundPlayer::clearPlayed();
        Play_Click_Sound();
        QCOMPARE(kivo::SoundPlayer::played(), QStringList{m_tmp.path() + "/SYSTEM/miniklik.wav"});
    }

    void clickDuringSoundIsDropped()
    {
        kivo::SoundPlayer::setTestMode(false); // real waits
        const QString wave = m_tmp.filePath("hold.wav");
        writeWave(wave, 1500);
        QPushButton button("Next");
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] { ++clicks; });

        bool clickedDuring = false;
        QTimer::singleShot(100, this, [&] {
            QTest::mouseClick(&button, Qt::LeftButton);
            QTest::keyClick(&button, Qt::Key_Space);
            clickedDuring = true;
        });
        QElapsedTimer timer;
        timer.start();
        Play_Sound(wave);
        QVERIFY(timer.elapsed() >= 1450); // waited to the end of the wave
        QVERIFY(clickedDuring);
        QCOMPARE(clicks, 0);             // dropped, and not delivered afterwards either
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    void unplayableFilePlaysTheDefaultSound_data()
    {
        QTest::addColumn<QByteArray>("wave");
        const QByteArray whole = wavtest::wave(1, 8000, 16, 8000); // 1 s
        QTest::newRow("cut short to 100 bytes") << wavtest::cutShort(whole, 100);
        QTest::newRow("cut short to half the file") << wavtest::cutShort(whole, -1);
        // The same samples said to play at 100 Hz, byte rate to match: 80 s by its header.
        QByteArray slow = whole;
        qToLittleEndian<quint32>(100, slow.data() + 24);
        qToLittleEndian<quint32>(200, slow.data() + 28);
        QTest::newRow("header rate of 100 Hz") << slow;
        QTest::newRow("extensible header, compressed inside")
            << wavtest::waveOf(0xFFFE, 1, 8000, 16, QByteArray(16000, '\0'), 16, 2);
    }

    // Through the real sound output: the default sound is played and waited for in place of a wave that
    // cannot be played as it is (its data stops before its header says, or its header cannot be a
    // sound's), and the screen takes input and sounds again afterwards.
    void unplayableFilePlaysTheDefaultSound()
    {
        QFETCH(QByteArray, wave);
        resetAdminState();
        adminState().programFolder = m_tmp.path();
        QDir().mkpath(m_tmp.filePath("SYSTEM"));
        writeWave(m_tmp.filePath("SYSTEM/default.wav"), 300);
        writeWave(m_tmp.filePath("next.wav"), 200);
        const QString cut = m_tmp.filePath("cut.wav");
        QVERIFY(wavtest::writeFile(cut, wave));
        kivo::SoundPlayer::setTestMode(false);
        QPushButton button("Next");
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] { ++clicks; });

        HangGuard guard("the administration program after a wave it cannot play", std::chrono::seconds(10));
        QElapsedTimer timer;
        timer.start();
        Play_Sound(cut);
        const qint64 cutTook = timer.elapsed();
        QTest::mouseClick(&button, Qt::LeftButton);
        timer.restart();
        Play_Sound(m_tmp.filePath("next.wav"));
        const qint64 nextTook = timer.elapsed();

        QVERIFY2(cutTook >= 295 && cutTook < 1000, qPrintable(QString::number(cutTook))); // the default's length
        QCOMPARE(clicks, 1);
        QVERIFY2(nextTook >= 195 && nextTook < 1000, qPrintable(QString::number(nextTook)));
    }

    void missingFileReturns()
    {
        QElapsedTimer timer;
        timer.start();
        Play_Sound(m_tmp.filePath("nothing.wav"));
        QVERIFY(timer.elapsed() < 2000);
    }
};

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
