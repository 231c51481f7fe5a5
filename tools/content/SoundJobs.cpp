#include "SoundJobs.h"

#include "platform/WavInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

namespace kivo::content {

namespace {

// 22 050 Hz, mono, 16-bit PCM for every wave; no dither and sox's fixed random seed, so that two
// runs give the same bytes.
const QStringList kFormat = {QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"), QStringLiteral("1"),
                             QStringLiteral("-b"), QStringLiteral("16")};
const QStringList kRepeatable = {QStringLiteral("-R"), QStringLiteral("-D")};

// The tools only write files, but espeak-ng opens the sound library all the same (even for its
// version), which makes a folder in the runtime folder and looks for the desktop's sound server: they
// get a runtime folder of their own and no way to the user's session.
bool runTool(QProcess &process, const QString &program, const QStringList &args, int timeoutMs)
{
    QTemporaryDir runtimeDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"PULSE_SERVER", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
}

bool run(const QString &program, const QStringList &args, QString *error)
{
    QProcess process;
    if (!runTool(process, program, args, 60000) || process.exitCode() != 0) {
        *error = QStringLiteral("%1 %2 failed: %3")
                     .arg(QFileInfo(program).fileName(), args.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString());
        return false;
    }
    return true;
}

QString recipeKey(const SoundJob &job)
{
    QByteArray recipe = job.kind == SoundJob::Tone ? "tone\n" + job.soxEffects.join(QLatin1Char(' ')).toUtf8()
                                                   : QByteArray(job.kind == SoundJob::Speech ? "speech\n" : "digits\n")
                                                         + QByteArray::number(job.wordsPerMinute) + "\n"
                                                         + job.text.toUtf8();
    recipe += "\nv3";
    return QString::fromLatin1(QCryptographicHash::hash(recipe, QCryptographicHash::Sha1).toHex());
}

bool speak(const SoundTools &tools, int wordsPerMinute, const QString &text, const QString &target, QString *error)
{
    return run(tools.espeak,
               {QStringLiteral("-v"), QStringLiteral("en-gb"), QStringLiteral("-s"), QString::number(wordsPerMinute),
                QStringLiteral("-w"), target, text},
               error);
}

// sox effects that cut the silence at the start ("silence 1 0.02 0.5%") and, turned round, at the end.
const QStringList kCutStart = {QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.02"), QStringLiteral("0.5%")};
const QStringList kCutEnd = QStringList{QStringLiteral("reverse")} + kCutStart + QStringList{QStringLiteral("reverse")};

bool make(const SoundJob &job, const SoundTools &tools, const QString &cacheDir, const QString &target,
          QString *error)
{
    if (job.kind == SoundJob::Tone)
        return run(tools.sox, kRepeatable + QStringList{QStringLiteral("-n")} + kFormat + QStringList{target} + job.soxEffects,
                   error);
    QTemporaryDir tmp;
    if (job.kind == SoundJob::Speech) {
        const QString raw = tmp.filePath(QStringLiteral("raw.wav"));
        if (!speak(tools, job.wordsPerMinute, job.text, raw, error))
            return false;
        // Cut the silence at both ends, then leave a short, even margin.
        return run(tools.sox,
                   kRepeatable + QStringList{raw} + kFormat + QStringList{target} + kCutStart + kCutEnd
                       + QStringList{QStringLiteral("pad"), QStringLiteral("0.05"), QStringLiteral("0.1")},
                   error);
    }
    // Digits: each digit starts a new second; the silence after the last one is cut. The ten one-second
    // digits are made once and shared by every item.
    static const char *const names[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    QStringList seconds;
    for (const QChar c : job.text) {
        if (c.isSpace())
            continue;
        if (!c.isDigit()) {
            *error = QStringLiteral("\"%1\" is not a digit").arg(c);
            return false;
        }
        const QString second =
            QDir(cacheDir).filePath(QStringLiteral("digit-v1-%1-%2.wav").arg(job.wordsPerMinute).arg(c.digitValue()));
        if (!QFileInfo::exists(second)) {
            const QString raw = tmp.filePath(QStringLiteral("raw%1.wav").arg(seconds.size()));
            const QString made = tmp.filePath(QStringLiteral("second%1.wav").arg(seconds.size()));
            if (!speak(tools, job.wordsPerMinute, QString::fromLatin1(names[c.digitValue()]), raw, error)
                || !run(tools.sox,
                        kRepeatable + QStringList{raw} + kFormat + QStringList{made} + kCutStart
                            + QStringList{QStringLiteral("pad"), QStringLiteral("0"), QStringLiteral("1"),
                                          QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("1.0")},
                        error))
                return false;
            // Another job may have stored the same digit meanwhile; both are the same bytes.
            QFile::rename(made, second);
        }
        seconds << second;
    }
    if (seconds.isEmpty()) {
        *error = QStringLiteral("no digits to speak");
        return false;
    }
    return run(tools.sox,
               kRepeatable + seconds + kFormat + QStringList{target} + kCutEnd
                   + QStringList{QStringLiteral("pad"), QStringLiteral("0"), QStringLiteral("0.1")},
               error);
}

} // namespace

std::optional<QString> toolVersion(const QString &program, const QString &package, QString *error)
{
    QProcess process;
    if (program.isEmpty() || !runTool(process, program, {QStringLiteral("--version")}, 20000)) {
        *error = QStringLiteral("cannot run %1: install the Debian package %2 (scripts/setup does)")
                     .arg(program.isEmpty() ? package : program, package);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAll()).trimmed();
}

QStringList runSoundJobs(const QList<SoundJob> &jobs, const SoundTools &tools, const QString &cacheDir)
{
    QDir().mkpath(cacheDir);
    QMutex mutex;
    QStringList errors;
    auto one = [&](const SoundJob &job) {
        QString error;
        const QString cached = QDir(cacheDir).filePath(recipeKey(job) + QStringLiteral(".wav"));
        bool ok = QFileInfo::exists(cached);
        if (!ok) {
            // Jobs with the same recipe may run at once: each makes its own part, the first one is kept.
            const QString partial = cached + QStringLiteral(".%1.part.wav").arg(quintptr(&job), 0, 16);
            ok = make(job, tools, cacheDir, partial, &error);
            if (ok && !QFile::rename(partial, cached)) {
                QFile::remove(partial);
                ok = QFileInfo::exists(cached);
                if (!ok)
                    error = QStringLiteral("cannot store %1").arg(cached);
            }
        }
        if (ok) {
            const auto info = kivo::readWavInfo(cached, &error);
            if (!info) {
                ok = false;
            } else if (job.window && info->seconds() > *job.window) {
                error = QStringLiteral("lasts %1 s, longer than its window of %2 s")
                            .arg(info->seconds(), 0, 'f', 2)
                            .arg(*job.window, 0, 'f', 1);
                ok = false;
            }
        }
        if (ok) {
            QDir().mkpath(QFileInfo(job.output).absolutePath());
            QFile::remove(job.output);
            ok = QFile::copy(cached, job.output);
            if (!ok)
                error = QStringLiteral("cannot write the file");
        }
        if (!ok) {
            QMutexLocker lock(&mutex);
            errors << QStringLiteral("%1: %2: %3").arg(job.label, QFileInfo(job.output).fileName(), error);
        }
    };
    QThreadPool pool;
    for (const SoundJob &job : jobs)
        pool.start([&one, &job] { one(job); });
    pool.waitForDone();
    errors.sort();
    return errors;
}

} // namespace kivo::content
