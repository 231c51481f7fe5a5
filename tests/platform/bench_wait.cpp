// How close to its deadline a wait ends while every core is busy. Run by hand:
//     build/tests/bench_wait [rounds of 0.5 s] [rounds of 10 s]
// Goal: mean error and standard deviation both under 1 ms for waits of 0.5 s and 10 s.
#include "platform/Wait.h"

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Figures
{
    double mean = 0;
    double sd = 0;
    double worst = 0;
};

Figures measure(int ms, int rounds)
{
    std::vector<double> errors;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        kivo::Wait::milliseconds(ms);
        errors.push_back(double(t.nsecsElapsed()) / 1e6 - ms);
    }
    Figures f;
    for (double e : errors) {
        f.mean += e / double(errors.size());
        f.worst = std::max(f.worst, std::abs(e));
    }
    for (double e : errors)
        f.sd += (e - f.mean) * (e - f.mean) / double(errors.size());
    f.sd = std::sqrt(f.sd);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int shortRounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int longRounds = argc > 2 ? std::atoi(argv[2]) : 3;

    // Load of our own on every core, for as long as the measurement runs.
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        load.emplace_back([&stop] {
            volatile double x = 1.0;
            while (!stop.load(std::memory_order_relaxed))
                x = x * 1.0000001 + 1e-9;
        });

    int failures = 0;
    for (const auto &[ms, rounds] : {std::pair{500, shortRounds}, std::pair{10000, longRounds}}) {
        const Figures f = measure(ms, rounds);
        const bool ok = std::abs(f.mean) < 1.0 && f.sd < 1.0;
        failures += ok ? 0 : 1;
        std::printf("%5.1f s waits x %d, %u cores loaded: mean error %.3f ms, standard deviation %.3f ms, worst %.3f ms"
                    " (goal: both under 1 ms) %s\n",
                    ms / 1000.0, rounds, cores, f.mean, f.sd, f.worst, ok ? "MET" : "NOT MET");
    }
    stop = true;
    for (auto &t : load)
        t.join();
    return failures == 0 ? 0 : 1;
}
