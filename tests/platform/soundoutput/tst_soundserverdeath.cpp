// A sound server that dies during the test run is found and named: by the tests that meet it, by
// every test started after it, and when the run stops the server. A server of this test's own, of
// the kind the run has, whose main process is killed as running out of open files would end it.
#include "SoundServerDeath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kScript = QStringLiteral(KIVO_SOUND_SERVER_SCRIPT);

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

} // namespace

class TstSoundServerDeath : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (!m_record.isEmpty())
            run(kScript, {QStringLiteral("stop"), m_record});
    }

    void deadServerIsNamed()
    {
        QVERIFY(m_dir.isValid());
        m_record = m_dir.filePath(QStringLiteral("record"));
        const Run start = run(kScript, {QStringLiteral("start"), m_record});
        QVERIFY2(start.exitCode == 0, qPrintable(start.output));
        QCOMPARE(soundServerDeath(m_record), QString());

        QFile record(m_record);
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QDir folder(QString::fromLocal8Bit(record.readAll()).trimmed());
        QFile kind(folder.filePath(QStringLiteral("server")));
        QVERIFY(kind.open(QIODevice::ReadOnly));
        const QString server = QString::fromLocal8Bit(kind.readAll()).trimmed(); // pipewire or pulseaudio
        QFile pids(folder.filePath(QStringLiteral("pids")));
        QVERIFY(pids.open(QIODevice::ReadOnly));
        pid_t main = 0;
        for (const QByteArray &line : pids.readAll().split('\n')) { // "pid name start"
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() > 1 && fields[1] == server.toLocal8Bit())
                main = pid_t(fields[0].toInt());
        }
        QVERIFY2(main > 0, "the server's main process is not recorded");
        QCOMPARE(::kill(main, SIGKILL), 0);

        const QString named = QStringLiteral("the private sound server (%1) has died: %1").arg(server);
        QTRY_VERIFY_WITH_TIMEOUT(soundServerDeath(m_record).startsWith(named), 10000);
        QVERIFY2(soundServerDeath(m_record).contains(QStringLiteral("(their open-file limit: ")),
                 qPrintable(soundServerDeath(m_record)));

        const QString withServers = QFileInfo(kScript).dir().filePath(QStringLiteral("with_test_servers.sh"));
        const Run test = run(withServers, {m_record, QStringLiteral("-"), QStringLiteral("true")});
        QCOMPARE(test.exitCode, 1);
        QVERIFY2(test.output.startsWith(named), qPrintable(test.output));

        const Run stop = run(kScript, {QStringLiteral("stop"), m_record});
        QCOMPARE(stop.exitCode, 1);
        QVERIFY2(stop.output.startsWith(named), qPrintable(stop.output));
        QVERIFY(!folder.exists());
        QVERIFY(!QFile::exists(m_record));
        m_record.clear();
    }

private:
    QTemporaryDir m_dir;
    QString m_record;
};

QTEST_GUILESS_MAIN(TstSoundServerDeath)
#include "tst_soundserverdeath.moc"
