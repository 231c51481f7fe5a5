// Plays wave files through the real sound output as the assessment program plays its instructions:
// each to its end (the wait is its length), the next one cutting what is left of it; after the last
// one's wait the program goes on for a second, as a screen does, then quits. "+<ms>" among the waves
// is a pause without sound. Each wait's length in ms is written on standard output, a line each.
// With "prepare", the output is made ready at start, as the program does once its first window is
// up, and the sounds wait for a line on standard input, so that a test can look at the program's
// connection before any sound. With "busy", keeps one core busy for ms milliseconds (a test's load).
// Usage: kivo_sound_play [prepare] <wave or +ms>... | kivo_sound_play busy <ms>
#include "platform/SoundPlayer.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int busy(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    volatile quint64 spin = 0;
    while (clock.elapsed() < ms)
        for (int i = 0; i < 100000; ++i)
            spin = spin + 1;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "busy") == 0)
        return busy(atoll(argv[2]));

    QApplication app(argc, argv);
    QStringList waves = app.arguments().mid(1);
    const bool prepare = !waves.isEmpty() && waves.first() == QLatin1String("prepare");
    if (prepare)
        waves.removeFirst();
    if (waves.isEmpty())
        return 2;

    int result = 0;
    const auto playAll = [&] {
        for (const QString &wave : waves) {
            if (wave.startsWith(QLatin1Char('+'))) {
                kivo::Wait::milliseconds(wave.mid(1).toInt(), false);
                continue;
            }
            QElapsedTimer wait;
            wait.start();
            if (!kivo::SoundPlayer::play(wave)) {
                result = 3;
                break;
            }
            std::printf("%lld\n", wait.elapsed());
            std::fflush(stdout);
        }
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (prepare) {
        kivo::SoundPlayer::prepare();
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            input.setEnabled(false);
            char line[64];
            [[maybe_unused]] const ssize_t n = read(STDIN_FILENO, line, sizeof line);
            playAll();
        });
    } else {
        input.setEnabled(false);
        QTimer::singleShot(0, &app, playAll);
    }
    const int exitCode = app.exec();
    return result ? result : exitCode;
}
