// Two processes registering people in one database file at the same time.

#include "DbTestSupport.h"

#include "common/AdoHelpers.h"
#include "common/PersonCreation.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kivo;

namespace {

// Worker: registers `count` people, each as one task on a fresh connection (as the screens
// do), and reads the People count between them so that readers and writers meet.
int runWorker(const QString &path, const QString &prefix, int count)
{
    const QString cs = connectionStringFor(path);
    DbUi ui;
    // A worker has nobody to answer a box, so it prints the text and aborts. The parent requires
    // an empty error output, which means that any box shown here fails the test.
    ui.abortRetryIgnore = [](const QString &, const QString &text) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return AdoBoxAnswer::Abort;
    };
    // Exit code 3 tells a program abort apart from a DbError that reaches the handler below, which
    // gives 1.
    ui.abortProgram = [] { std::exit(3); };
    setDbUi(ui);
    try {
        for (int i = 0; i < count; ++i) {
            Connection connection;
            connection.open(cs);
            NewPerson person;
            // The number is filled up to nine digits, so i = 7 with prefix AAA gives AAA000000007,
            // a code of 12 characters. The prefixes differ between the workers, so the two never
            // compete for one code and only the locking is tested.
            person.StudentCode = prefix + QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0'));
            person.Surname = QStringLiteral("Worker");
            person.Forename = prefix;
            person.Sex = QStringLiteral("F");
            person.DOB = QStringLiteral("01/02/99");
            createPersonWithResultRows(connection, person);
            connection.close();
            // Every tenth round reads, so 500 people bring 50 reads in each worker, at i = 0, 10
            // and so on up to 490.
            if (i % 10 == 0) {
                AdoPair pair;
                pair.ado_Open(cs, QStringLiteral("SELECT StudentCode FROM People"), QStringLiteral("ReadOnly"));
                qint64 rows = 0;
                pair.ado_RSCount(rows);
                pair.ado_Close();
            }
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace

// The test program serves as its own worker: the one test starts this executable twice with
// --worker, waits for both and then inspects the file they shared.
class TestDbConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void twoProcessesRegisterAThousandPeople();
};

void TestDbConcurrency::twoProcessesRegisterAThousandPeople()
{
    // In memory-backed storage where there is one: the test is about locking, not about the
    // disk's flush time (file locks behave the same there).
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir dir(shm ? QStringLiteral("/dev/shm/kivo-db-XXXXXX") : QDir::tempPath() + QStringLiteral("/kivo-db-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
    // The database is made before either worker starts, so they meet only while registering people
    // and not while creating tables.
    test::createWorkingDatabase(path);

    QProcess first;
    QProcess second;
    const QString self = QCoreApplication::applicationFilePath();
    // Neither start waits for the other worker, so the two run side by side.
    first.start(self, {QStringLiteral("--worker"), path, QStringLiteral("AAA"), QStringLiteral("500")});
    second.start(self, {QStringLiteral("--worker"), path, QStringLiteral("BBB"), QStringLiteral("500")});
    QVERIFY(first.waitForFinished(240000));
    QVERIFY(second.waitForFinished(240000));
    const QString firstErrors = QString::fromLocal8Bit(first.readAllStandardError());
    const QString secondErrors = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0, qPrintable(firstErrors));
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, qPrintable(secondErrors));
    // Exit code 0 is not enough: a box that was answered and then got over would still have left
    // its text here.
    QCOMPARE(firstErrors, QString());
    QCOMPARE(secondErrors, QString());

    Connection connection;
    connection.openFile(path);
    QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM People")).toInt(), 1000);
    QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM People WHERE Forename = 'AAA'")).toInt(), 500);
    qint64 resultRows = 0;
    // Joining each table to People gives 1000 matches, and the total of 6000 over six tables
    // leaves no room for a row without its person or for a second row.
    for (const QString &table : schema::resultTables()) {
        resultRows += connection.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
        // Every result row belongs to a registered person.
        QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM %1 r JOIN People p ON p.StudentCode = r.StudentCode")
                                       .arg(table)).toInt(), 1000);
    }
    QCOMPARE(resultRows, 6000);
    QCOMPARE(connection.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    // Five arguments are the program name, --worker, the path, the prefix and the count. This is
    // checked before QTest::qExec, which would refuse an option it does not know.
    if (argc == 5 && qstrcmp(argv[1], "--worker") == 0) {
        QCoreApplication app(argc, argv);
        return runWorker(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestDbConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbconcurrency.moc"
