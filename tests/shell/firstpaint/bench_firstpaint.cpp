// How soon KivoShell shows its first text ("Please wait..."), against the smallest Qt program that shows a
// window with a text, started side by side in turns. Run by hand under a display (for example:
// xvfb-run -a build/tests/bench_firstpaint 30). Goal: the shell's median within 1.2 times the minimal
// window's. The first paint of any kind (the shell's black screen before its text) is printed beside it.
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

struct Paints
{
    double anyMs = -1;  // the first paint of any window
    double textMs = -1; // the first paint that shows a text, once it has reached the window
};

// Milliseconds from the start of the process to the probe's stamp `what`, or -1.
double stampMs(const QByteArray &seen, const char *what, long long started)
{
    const QByteArray mark = QByteArray(what) + ' ';
    const int at = seen.indexOf(mark);
    const int eol = at < 0 ? -1 : seen.indexOf('\n', at);
    return eol < 0 ? -1 : (seen.mid(at + mark.size(), eol - at - mark.size()).toLongLong() - started) / 1e6;
}

Paints firstPaints(const QString &program, const QString &probe)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), probe);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    const long long started = monotonicNs();
    process.start(program, {});
    Paints paints;
    QByteArray seen;
    while (process.waitForReadyRead(10000) || process.state() == QProcess::Running) {
        seen += process.readAllStandardError();
        paints = {stampMs(seen, "FIRSTPAINT", started), stampMs(seen, "FIRSTTEXT", started)};
        if (paints.textMs >= 0 || process.state() != QProcess::Running)
            break;
    }
    process.kill();
    process.waitForFinished(5000);
    return paints;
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
    int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString tests = QCoreApplication::applicationDirPath();
    const QString probe = tests + QStringLiteral("/libfirstpaintprobe.so");
    const QString minimal = tests + QStringLiteral("/minimal_window");
    const QString shell = QStringLiteral(KIVO_PROGRAM_DIR "/KivoShell");

    std::vector<double> minimalAny, minimalText, shellAny, shellText;
    for (int i = 0; i < rounds; ++i) {
        const Paints fromMinimal = firstPaints(minimal, probe);
        const Paints fromShell = firstPaints(shell, probe);
        // A round counts only when both programs showed their text.
        if (fromMinimal.textMs <= 0 || fromShell.textMs <= 0) {
            std::printf("round %d: no text seen (minimal %.1f ms, shell %.1f ms)\n", i + 1, fromMinimal.textMs,
                        fromShell.textMs);
            continue;
        }
        minimalAny.push_back(fromMinimal.anyMs);
        minimalText.push_back(fromMinimal.textMs);
        shellAny.push_back(fromShell.anyMs);
        shellText.push_back(fromShell.textMs);
    }
    if (minimalText.empty()) {
        std::printf("no text painted in any round: is a display set?\n");
        return 1;
    }
    rounds = int(minimalText.size());
    const double m = median(minimalText), s = median(shellText);
    std::printf("first paint of any kind, median of %d: minimal window %.1f ms, KivoShell %.1f ms\n", rounds,
                median(minimalAny), median(shellAny));
    std::printf("first text shown, median of %d: minimal window %.1f ms, KivoShell %.1f ms, ratio %.2f (goal at most "
                "1.20)\n",
                rounds, m, s, s / m);
    return 0;
}
