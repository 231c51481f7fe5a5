// Launch and return arguments, and the one-time launch token.
#include "common/launch/LaunchArguments.h"
#include "common/launch/LaunchToken.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The slots run in the order they stand here. They share m_runtime and the process environment,
// because the token is handed over in a variable; a value one test leaves there is still set in
// the next.
class LaunchTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // The variable has to point at the temporary folder before a token is issued;
        // tokenServesOneStart checks that the token path lies under it.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("launch argument") << QStringList{"739154"} << true;
        QTest::newRow("with a trailing blank") << QStringList{"739154 "} << false;
        QTest::newRow("with more characters") << QStringList{"7391540"} << false;
        // An empty string still counts as an argument, so this list has two entries and is refused
        // although the first one matches.
        QTest::newRow("then an empty argument") << QStringList{"739154", ""} << false;
        QTest::newRow("the return argument") << QStringList{"482"} << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, accepted);
        QCOMPARE(kivo::isLaunchCommandLine(args, kivo::LaunchArguments{}), accepted);
    }

    void settingsFromProductIni()
    {
        QTemporaryDir program;
        // Called while the folder is still empty, so both values are the built-in ones; the second
        // call below finds product.ini.
        kivo::LaunchArguments none = kivo::LaunchArguments::forProgramFolder(program.path());
        QCOMPARE(none.launch, QStringLiteral("739154"));
        QCOMPARE(none.giveBack, QStringLiteral("482"));

        QFile ini(program.filePath("product.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[SETTINGS]\nLaunchArgument=120456\nreturnargument=\n");
        ini.close();
        const kivo::LaunchArguments set = kivo::LaunchArguments::forProgramFolder(program.path());
        QCOMPARE(set.launch, QStringLiteral("120456"));
        QCOMPARE(set.giveBack, QStringLiteral("482")); // empty value keeps the built-in one
        QVERIFY(kivo::isLaunchCommandLine({"120456"}, set));
        QVERIFY(!kivo::isLaunchCommandLine({"739154"}, set));
    }

    void tokenServesOneStart()
    {
        QVERIFY(kivo::issueLaunchToken());
        const QString path = kivo::launchTokenPath();
        QVERIFY(path.startsWith(m_runtime.path()));
        // Qt also reports the rights of the current user, in the bits 0x0700. The mask leaves them
        // out, as ReadUser and WriteUser would make the comparison with the two owner flags fail.
        const QFileDevice::Permissions modeBits(0x7077); // owner, group, other
        QCOMPARE(QFileInfo(path).permissions() & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Copied before the token is consumed, because that empties the variable; the copy is
        // handed over again at the end.
        const QByteArray token = qgetenv(kivo::kLaunchTokenVariable);
        QCOMPARE(token.size(), 64);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), token);
        file.close();

        QVERIFY(kivo::consumeLaunchToken());
        QVERIFY(!QFile::exists(path));
        QVERIFY(qgetenv(kivo::kLaunchTokenVariable).isEmpty());
        QVERIFY(!kivo::consumeLaunchToken()); // used up

        // The same token handed again, without its file: refused.
        qputenv(kivo::kLaunchTokenVariable, token);
        QVERIFY(!kivo::consumeLaunchToken());
    }

    void tokenRefusals()
    {
        const QString path = kivo::launchTokenPath();

        // Each block issues its own token, because a refused attempt can remove the file too.
        QVERIFY(kivo::issueLaunchToken());
        const QByteArray first = qgetenv(kivo::kLaunchTokenVariable);
        QVERIFY(kivo::issueLaunchToken());
        QVERIFY(qgetenv(kivo::kLaunchTokenVariable) != first); // a fresh token each time
        // The file now holds the second token and the variable the first: both are present and
        // only their contents differ.
        qputenv(kivo::kLaunchTokenVariable, first);
        QVERIFY(!kivo::consumeLaunchToken()); // an older token does not match
        QVERIFY(!QFile::exists(path));         // and the file is gone all the same

        QVERIFY(kivo::issueLaunchToken());
        qunsetenv(kivo::kLaunchTokenVariable);
        QVERIFY(!kivo::consumeLaunchToken()); // started by hand: no token handed over

        QVERIFY(kivo::issueLaunchToken());
        // File and variable still match here, so the read right for others is the only ground for
        // refusal.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(!kivo::consumeLaunchToken()); // a file others can read proves nothing
    }
};

QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
