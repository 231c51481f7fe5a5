// The KivoAdmin program itself, started as the shell or a user would start it, with a stub
// shell in its program folder that records how it was started.
#include "common/launch/LaunchToken.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs a copy of KivoAdmin as a separate process and judges it by how it ends and by what the stub
// shell wrote. initTestCase lays out a temporary program folder, a working database and the
// environment; startAdmin then starts the program with or without a launch token, and log() reads
// the stub's record. A start that lacks the right argument or the token must end with code 0 and
// start the shell once with 482; a start with both must keep running and leave the shell alone.
class AdminProgramTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_program, m_log;

    QProcess *startAdmin(const QStringList &args, bool withToken)
    {
        if (withToken)
            kivo::issueLaunchToken();
        else
            qunsetenv(kivo::kLaunchTokenVariable);
        auto *p = new QProcess(this);
        p->setProgram(m_program + "/KivoAdmin");
        p->setArguments(args);
        // Taken after the token step above, because the child gets the environment as it stands at
        // this point. The unset after start() then keeps the token variable from reaching a later
        // start.
        p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p->start();
        qunsetenv(kivo::kLaunchTokenVariable);
        return p;
    }
    QString log() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_program = m_tmp.filePath("program");
        m_log = m_tmp.filePath("shell.log");
        QDir().mkpath(m_program);
        QDir().mkpath(m_tmp.filePath("runtime"));
        QFile::setPermissions(m_tmp.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program folder is the folder of the program file: copies, not links.
        QVERIFY(QFile::copy(QStringLiteral(KIVO_PROGRAM_DIR "/KivoAdmin"), m_program + "/KivoAdmin"));
        QVERIFY(QFile::copy(QStringLiteral(KIVO_BINARY_DIR "/tests/kivo_stub_shell"), m_program + "/KivoShell"));
        QFile ini(m_program + "/product.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[SETTINGS]\ndatabase_sharepath=\n");
        ini.close();

        const QString data = m_tmp.filePath("common/Vamor Research/KIVO Vavu/5.0");
        QDir().mkpath(data);
        QFile db(data + "/KIVORuzaData.mdb");
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        kivo::Connection c;
        c.openFile(db.fileName());
        kivo::schema::createWorkingDatabase(c, QString());
        c.close();

        // Set in the test's own process; startAdmin hands them on to KivoAdmin. The library path
        // is needed because the copied program no longer lies beside the build's libraries.
        qputenv("KIVO_COMMON_APPDATA", m_tmp.filePath("common").toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_tmp.filePath("runtime").toUtf8());
        qputenv("KIVO_STUB_SHELL_LOG", m_log.toUtf8());
        qputenv("LD_LIBRARY_PATH", QByteArray(KIVO_PROGRAM_DIR));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // The stub appends to its log, so without this a second row would read "started\n482\n" twice
    // and fail.
    void init() { QFile::remove(m_log); }

    void notStartedByTheShell_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("token");
        QTest::newRow("no argument") << QStringList() << true;
        QTest::newRow("another argument") << QStringList{"123456"} << true;
        QTest::newRow("launch argument by hand, no token") << QStringList{"739154"} << false;
    }
    void notStartedByTheShell()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, token);
        QProcess *p = startAdmin(args, token);
        QVERIFY(p->waitForFinished(10000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        // Polled, since the shell is a process of its own and may still be writing after KivoAdmin
        // has ended.
        QTRY_COMPARE_WITH_TIMEOUT(log(), QStringLiteral("started\n482\n"), 5000);
    }

    void startedByTheShellStays()
    {
        QProcess *p = startAdmin({"739154"}, true);
        QVERIFY(p->waitForStarted(5000));
        // Here the time-out is the success: false means the program was still running after 2.5
        // seconds.
        QVERIFY(!p->waitForFinished(2500)); // the menu is open: the program goes on
        QCOMPARE(log(), QString());
        QVERIFY(!QFile::exists(kivo::launchTokenPath())); // the token is used up
        p->kill();
        p->waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(AdminProgramTest)
#include "tst_adminprogram.moc"
