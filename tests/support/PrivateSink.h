#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>

// A null sink of a test's own on the test run's sound server (PULSE_SERVER), so that a recording of
// its monitor hears only what this test program plays, however many tests play beside it into the
// server's default sink. The sink is loaded when made, unloaded when destroyed.
//
// Made without rewinds, the sink mixes no more than 50 ms ahead, and its monitor records exactly what
// played. With the server's default settings it is the sink of a machine without a sound card: a
// PulseAudio null sink mixes two seconds ahead and rewinds for a new sound or a cut. Its monitor cannot
// take back what it handed on at the start of each round (up to 64 KB, 0.37 s), so a recording may show
// up to that much of a sound's beginning as silence, or the sound it cut going on (for any player).
//
// useForThisProgram() points this program's sounds (and those of the programs it starts) at the
// sink: libpulse reads PULSE_SINK when the program's connection to the server is made, that is at
// its first sound, so call it before anything plays.
class PrivateSink
{
public:
    enum Settings { NoRewinds, ServerDefaults };

    explicit PrivateSink(const QString &prefix = QStringLiteral("kivo_test"), Settings settings = NoRewinds)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(counter++);
        QStringList arguments = {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                 QStringLiteral("sink_name=") + m_name, QStringLiteral("rate=44100"),
                                 QStringLiteral("channels=2"), QStringLiteral("format=s16le")};
        if (settings == NoRewinds)
            arguments << QStringLiteral("norewinds=1");
        QString out;
        if (!pactl(arguments, &out))
            return;
        bool ok = false;
        m_module = out.trimmed().toInt(&ok);
        if (!ok) {
            m_module = -1;
            m_error = QStringLiteral("pactl gave no module number: ") + out;
        }
    }
    ~PrivateSink()
    {
        if (m_module >= 0)
            pactl({QStringLiteral("unload-module"), QString::number(m_module)});
    }
    PrivateSink(const PrivateSink &) = delete;
    PrivateSink &operator=(const PrivateSink &) = delete;

    bool ok() const { return m_module >= 0; }
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    QByteArray monitor() const { return (m_name + QStringLiteral(".monitor")).toUtf8(); }

    void useForThisProgram() const { qputenv("PULSE_SINK", m_name.toUtf8()); }

private:
    bool pactl(const QStringList &arguments, QString *out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("pactl"), arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_error = QStringLiteral("pactl %1 failed: %2%3")
                          .arg(arguments.join(QLatin1Char(' ')), p.errorString(),
                               QString::fromLocal8Bit(p.readAllStandardError()));
            return false;
        }
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return true;
    }

    QString m_name;
    QString m_error;
    int m_module = -1;
};
