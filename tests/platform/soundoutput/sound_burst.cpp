// Plays sounds through the real sound output as a test taker's typing does (key clicks 10-100 ms
// apart, each cutting the one before, some waited for), then quits right after one more sound. The
// output is made ready at start, as the programs do, so the first sounds come while it loads.
// Usage: kivo_sound_burst <wave> <other wave> <sounds> <seed>
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    kivo::SoundPlayer::prepare();
    const QString waves[2] = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
    const int sounds = atoi(argv[3]);
    QRandomGenerator random(quint32(atoi(argv[4])));
    for (int i = 0; i < sounds; ++i) {
        const QString &wave = waves[random.bounded(2)];
        const bool played = random.bounded(4) == 0 ? kivo::SoundPlayer::play(wave) : kivo::SoundPlayer::playAsync(wave);
        if (!played)
            return 3;
        QEventLoop gap;
        QTimer::singleShot(random.bounded(10, 101), &gap, &QEventLoop::quit);
        gap.exec();
    }
    kivo::SoundPlayer::playAsync(waves[0]);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
