// Import timings against their goals, run by hand (build target bench_import; bench_import [turns]):
//  - 2,500 lines with passwords: wall time within 1.2x of the hashing floor, measured in the same run and in
//    turns with the import: as many bare Argon2id hashes at the program's parameters, shared out over as
//    many worker processes (on a machine whose cores share their memory bandwidth, eight workers do not
//    hash eight times as fast as one, so the floor cannot be worked out from one hash);
//  - 2,500 lines without passwords: under 1 s;
//  - a 1 MB file without passwords: how long the write transaction holds the database (a figure);
//  - peak memory of the whole run, the hashing workers included, under 400 MB.
#include "admin/people/import/ImportRules.h"
#include "admin/people/import/PupilImport.h"
#include "common/Password.h"
#include "common/PasswordForm.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sodium.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QDate kToday(2026, 6, 1);

QList<kivo::ImportRecord> records(int lines, bool passwords)
{
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Surname%1,Forename,F,1/3/1985,%2,Group %3")
                    .arg(i)
                    .arg(passwords ? QStringLiteral("pw%1").arg(i) : QString())
                    .arg(i % 20);
    return kivo::scanImportLines(text, kToday).records;
}

struct Timing
{
    double total = 0;       // seconds
    double transaction = 0; // seconds from the first row written to the end
};

// Proportional set size in MB of one process (shared pages split between their users), 0 when gone.
double pssMb(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Samples the memory of this process and its child processes (the hashing workers) while it lives.
class MemorySampler
{
public:
    MemorySampler()
    {
        m_thread = std::thread([this] {
            const QString self = QString::number(::getpid());
            while (!m_stop) {
                double sum = pssMb(self);
                const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                for (const QString &task : tasks) {
                    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
                    if (children.open(QIODevice::ReadOnly)) {
                        for (const QByteArray &pid : children.readAll().split(' ')) {
                            if (!pid.trimmed().isEmpty())
                                sum += pssMb(QString::fromLatin1(pid.trimmed()));
                        }
                    }
                }
                m_peak = std::max(m_peak.load(), sum);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~MemorySampler()
    {
        m_stop = true;
        m_thread.join();
    }
    double peakMb() const { return m_peak; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

Timing import(const QTemporaryDir &dir, const QString &name, const QList<kivo::ImportRecord> &rows)
{
    const QString path = dir.filePath(name);
    {
        QFile(path).open(QIODevice::WriteOnly);
        kivo::Connection c;
        c.openFile(path);
        kivo::schema::createWorkingDatabase(c, QString());
    }
    kivo::Connection c;
    c.openFile(path);
    const int hashed = kivo::importSteps(rows) - int(rows.size());
    QElapsedTimer total, writing;
    total.start();
    kivo::importRecords(c, rows, [&](int done) {
        if (done == hashed + 1)
            writing.start();
    });
    return {total.nsecsElapsed() / 1e9, writing.isValid() ? writing.nsecsElapsed() / 1e9 : 0};
}

// Seconds for `count` bare hashes at the program's parameters, shared out over `workers` forked processes.
double hashingFloor(int count, int workers)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<pid_t> started;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char out[crypto_pwhash_STRBYTES];
            for (int n = w; n < count; n += workers) {
                const QByteArray text = QStringLiteral("pw%1").arg(n).toUtf8();
                if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
                                      kivo::passwordform::kOpsLimit, kivo::passwordform::kMemLimit) != 0)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        if (pid < 0) {
            std::perror("fork");
            std::exit(1);
        }
        started.push_back(pid);
    }
    bool failed = false;
    for (pid_t pid : started) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed) {
        std::printf("a bare hash could not be made\n");
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void verdict(const char *what, double value, double goal, const char *unit)
{
    std::printf("%-52s %9.3f %s   goal < %9.3f %s   %s\n", what, value, unit, goal, unit, value < goal ? "MET" : "NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int lines = 2500;

    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    kivo::passwordform::ensureSodium();

    const QList<kivo::ImportRecord> passworded = records(lines, true);
    const int threads = kivo::hashingWorkers(lines);
    std::printf("hashing workers: %d; %d turns of the bare hashes and the import\n", threads, turns);
    std::vector<double> floors, imports, ratios;
    for (int turn = 1; turn <= turns; ++turn) {
        const double bare = hashingFloor(lines, threads);
        const Timing withPasswords = import(dir, QStringLiteral("a%1.mdb").arg(turn), passworded);
        floors.push_back(bare);
        imports.push_back(withPasswords.total);
        ratios.push_back(withPasswords.total / bare);
        std::printf("turn %d: %d bare hashes over %d workers %.3f s; 2,500 lines with passwords %.3f s (write "
                    "transaction %.3f s); ratio %.3f\n",
                    turn, lines, threads, bare, withPasswords.total, withPasswords.transaction, ratios.back());
    }
    std::printf("medians: bare hashes %.3f s, import %.3f s\n", median(floors), median(imports));
    verdict("2,500 lines with passwords, x of the hashing floor", median(ratios), 1.2, "x");

    const Timing without = import(dir, QStringLiteral("b.mdb"), records(lines, false));
    verdict("2,500 lines without passwords", without.total, 1.0, "s");

    // A 1 MB file: about 52,000 short lines.
    const Timing big = import(dir, QStringLiteral("c.mdb"), records(52000, false));
    std::printf("52,000 lines without passwords: %.3f s in all, of which the write transaction %.3f s\n", big.total,
                big.transaction);

    // The workers' memory, sampled in a run of its own so that the sampling does not slow the timed one.
    double withWorkers = 0;
    {
        MemorySampler sampler;
        import(dir, QStringLiteral("d.mdb"), records(1000, true));
        withWorkers = sampler.peakMb();
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: this process %.1f MB at most; with the hashing workers %.1f MB at most (sampled over 1,000 passworded lines)\n",
                usage.ru_maxrss / 1024.0, withWorkers);
    verdict("peak memory", std::max(usage.ru_maxrss / 1024.0, withWorkers), 400, "MB");
    return 0;
}
