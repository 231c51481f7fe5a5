#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// The private print server that CTest starts for the tests given PRINT_SERVER
// (tests/support/printserver/print_server.sh): its queues "kivo-printer" (the default, paused, keeps
// its jobs) and "kivo-refusing" (refuses every job), and queues of a test's own, so that tests
// running side by side never count each other's jobs.
namespace printserver {

inline QString socket()
{
    return qEnvironmentVariable("CUPS_SERVER");
}

inline QString folder()
{
    return QFileInfo(socket()).path();
}

inline bool running()
{
    return QFileInfo(socket()).exists();
}

// A CUPS administration tool, where Debian keeps it: off an ordinary user's PATH.
inline QString adminTool(const char *name)
{
    return QStringLiteral("/usr/sbin/") + QLatin1String(name);
}

// Runs one of the CUPS commands against the private server; false when it fails.
inline bool run(const QString &program, const QStringList &arguments, QString *out = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// A queue of the test printer (A4, 12 points out of reach on every side) that keeps the jobs it
// takes without printing them, or refuses them.
inline bool addQueue(const QString &name, bool accepting = true)
{
    const QString ppd = QDir(folder()).filePath(QStringLiteral("ppd/kivo-printer.ppd"));
    if (!run(adminTool("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"),
                                      QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd,
                                      QStringLiteral("-E")}))
        return false;
    return run(adminTool("cupsdisable"), {name})
           && (accepting || run(adminTool("cupsreject"), {name}));
}

inline bool removeQueue(const QString &name)
{
    return run(adminTool("lpadmin"), {QStringLiteral("-x"), name});
}

// The queue's jobs ("queue-7"), oldest first.
inline QStringList jobs(const QString &queue)
{
    QString out;
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &out))
        return {};
    QStringList ids;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids << line.section(QLatin1Char(' '), 0, 0);
    return ids;
}

// The document the job holds, as the print server keeps it in its spool (for these queues what the
// program sent, unchanged).
inline QString jobDocument(const QString &job)
{
    const int number = job.section(QLatin1Char('-'), -1).toInt();
    return QDir(folder()).filePath(QStringLiteral("spool/d%1-001").arg(number, 5, 10, QLatin1Char('0')));
}

} // namespace printserver
