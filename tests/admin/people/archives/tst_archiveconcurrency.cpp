// Load and Clear while another program registers people: no save that program was told is done
// is lost, and none of its registrations fails.
#include "admin/people/archives/ArchiveStore.h"
#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

using namespace kivo::archives;

namespace {

// Tells the two roles of this executable apart: with it as first argument main() registers people,
// otherwise it runs the test.
const char kRegisterArg[] = "--register";

// The other program: registers one person after another on one connection, opened once, until
// the stop file appears; prints "done CODE" for every save it was told is done and "fail CODE
// MILLISECONDS MESSAGE" for every failure.
int registerPeople(const QString &database, const QString &stopFile)
{
    QTextStream out(stdout);
    kivo::Connection connection;
    // This connection stays open while the parent replaces the contents of the database again and
    // again; a connection opened anew for each person would not test that case.
    connection.openFile(database);
    QElapsedTimer running;
    running.start();
    // The 60-second limit ends this process even if the parent stops early and the stop file does
    // not appear.
    for (int i = 0; !QFileInfo::exists(stopFile) && running.elapsed() < 60000; ++i) {
        kivo::NewPerson person;
        // The codes run REG000000, REG000001 and so on. The number goes up after a failure too, so
        // no code is tried twice.
        person.StudentCode = QStringLiteral("REG%1").arg(i, 6, 10, QLatin1Char('0'));
        person.Surname = QStringLiteral("Registered");
        person.Forename = QStringLiteral("Ann");
        person.Sex = QStringLiteral("F");
        person.DOB = QStringLiteral("01/02/90");
        QElapsedTimer took;
        took.start();
        try {
            kivo::createPersonWithResultRows(connection, person);
            // Printed only after the call has returned, because from then on the parent expects to
            // find this person somewhere.
            out << "done " << person.StudentCode << '\n';
        } catch (const kivo::DbError &e) {
            out << "fail " << person.StudentCode << ' ' << took.elapsed() << ' ' << e.description() << '\n';
        }
        // Output to a pipe is buffered, and the parent waits for the first of these lines before
        // it begins.
        out.flush();
        QThread::msleep(2); // a busy workstation, many registrations a second
    }
    return 0;
}

void makeDatabase(const QString &path, int people, const QString &tag)
{
    QFile::remove(path);
    // Leaves a file of zero bytes, which SQLite accepts as an empty database; the schema is then
    // created in it.
    QFile(path).open(QIODevice::WriteOnly);
    kivo::Connection c;
    c.openFile(path);
    kivo::schema::createWorkingDatabase(c, QStringLiteral("pw"));
    for (int i = 0; i < people; ++i)
        c.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, ?s, 'Ann')"),
                  {{QStringLiteral("c"), tag + QString::number(i)}, {QStringLiteral("s"), tag}});
}

QSet<QString> codesIn(const QString &path)
{
    kivo::Connection c;
    c.openFile(path);
    // Without rows group_concat gives NULL, which ends up as an empty set because empty parts are
    // skipped. The codes used here contain no blanks, so splitting at blanks is exact.
    const QString all = c.scalar(QStringLiteral("SELECT group_concat(StudentCode, ' ') FROM People")).toString();
    const QStringList codes = all.split(u' ', Qt::SkipEmptyParts);
    return {codes.begin(), codes.end()};
}

} // namespace

// The executable starts itself as a second process that registers people in the working database,
// while the test loads and clears that same database. Afterwards the codes reported as done are
// looked up in the files.
class ArchiveConcurrencyTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndClearsLoseNoRegistration()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
        const QString archive = dir.filePath(QStringLiteral("archive.mdb"));
        const QString empty = dir.filePath(QStringLiteral("KIVORuzaEmptyDatabase.mdb"));
        const QString safetyFolder = dir.filePath(QStringLiteral("archives"));
        const QString stop = dir.filePath(QStringLiteral("stop"));
        makeDatabase(working, 2, QStringLiteral("WORK"));
        makeDatabase(archive, 3, QStringLiteral("ARCH"));
        makeDatabase(empty, 0, QStringLiteral("NONE"));

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kRegisterArg), working, stop});
        QVERIFY(other.waitForStarted());
        QByteArray output;
        // Waits for five finished saves, so that the other process is known to be writing before
        // the first Load; the state check ends the wait if that process stops.
        while (output.count("done ") < 5 && other.state() == QProcess::Running) {
            other.waitForReadyRead(2000);
            output += other.readAllStandardOutput();
        }

        QStringList safetyCopies;
        const QDateTime start(QDate(2026, 3, 5), QTime(9, 0, 0));
        for (int round = 0; round < 12; ++round) {
            const QDateTime when = start.addSecs(round);
            // Rounds 2, 5, 8 and 11 clear and the other eight load. Each round has a time one
            // second later than the last, so the twelve safety copies can be told apart by time.
            const QString kept = round % 3 == 2 ? clearInto(working, empty, safetyFolder, when)
                                                : loadInto(working, archive, safetyFolder, when);
            QVERIFY(!kept.isEmpty());
            safetyCopies << kept;
            QThread::msleep(30); // registrations land between the rounds too
            output += other.readAllStandardOutput();
        }
        QFile(stop).open(QIODevice::WriteOnly);
        QVERIFY(other.waitForFinished(20000));
        output += other.readAllStandardOutput();

        // A Load or Clear moves earlier registrations out of the working database into its safety
        // copy, so a save counts as lost only if it is in neither the final database nor one of
        // the copies.
        QSet<QString> kept = codesIn(working);
        for (const QString &copy : safetyCopies)
            kept += codesIn(copy);
        QStringList done, lost, failures;
        for (const QByteArray &line : output.split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(QStringLiteral("done "))) {
                done << text.mid(5);
                if (!kept.contains(text.mid(5)))
                    lost << text.mid(5);
            } else if (text.startsWith(QStringLiteral("fail "))) {
                failures << text;
            }
        }
        // With too few registrations the two checks below would pass without having tested much.
        QVERIFY2(done.size() >= 10, qPrintable(QStringLiteral("only %1 registrations").arg(done.size())));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 3).join(u'\n')));
        // On an empty list value(0) gives an empty string, so the message can be built in that
        // case too.
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 of %2 saves lost, first %3")
                                                .arg(lost.size()).arg(done.size()).arg(lost.value(0))));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before Qt Test sees the arguments, since the switch is not one of its options.
    if (argc == 4 && qstrcmp(argv[1], kRegisterArg) == 0)
        return registerPeople(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    ArchiveConcurrencyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archiveconcurrency.moc"
