// How soon KivoShell paints its first window, against the smallest Qt window program, started side by side in
// turns. Run by hand under a display (for example: xvfb-run -a build/tests/bench_firstpaint 30).
// Goal: the shell's median within 1.2 times the minimal window's.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the start of the process to its first paint, or -1.
double firstPaintMs(const QString &program, const QString &probe)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), probe);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    const long long started = monotonicNs();
    process.start(program, {});
    double ms = -1;
    QByteArray seen;
    while (process.waitForReadyRead(10000) || process.state() == QProcess::Running) {
        seen += process.readAllStandardError();
        const int at = seen.indexOf("FIRSTPAINT ");
        const int eol = at < 0 ? -1 : seen.indexOf('\n', at);
        if (eol > 0) {
            ms = (seen.mid(at + 11, eol - at - 11).toLongLong() - started) / 1e6;
            break;
        }
        if (process.state() != QProcess::Running)
            break;
    }
    process.kill();
    process.waitForFinished(5000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString tests = QCoreApplication::applicationDirPath();
    const QString probe = tests + QStringLiteral("/libfirstpaintprobe.so");
    const QString minimal = tests + QStringLiteral("/minimal_window");
    const QString shell = QStringLiteral(KIVO_PROGRAM_DIR "/KivoShell");

    std::vector<double> minimalMs, shellMs;
    for (int i = 0; i < rounds; ++i) {
        minimalMs.push_back(firstPaintMs(minimal, probe));
        shellMs.push_back(firstPaintMs(shell, probe));
    }
    const double m = median(minimalMs), s = median(shellMs);
    if (m <= 0 || s <= 0) {
        std::printf("no first paint seen (minimal %.1f ms, shell %.1f ms): is a display set?\n", m, s);
        return 1;
    }
    std::printf("first paint, median of %d: minimal window %.1f ms, KivoShell %.1f ms, ratio %.2f (goal at most 1.20)\n",
                rounds, m, s, s / m);
    return 0;
}
