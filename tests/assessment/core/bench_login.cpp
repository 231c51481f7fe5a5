// Fills the login list from a working database of 3,000 people who may log in and prints the
// time taken. Usage (offscreen): bench_login [people]
#include "LoginFixture.h"

#include "assessment/core/LoginScreen.h"

#include <QElapsedTimer>
#include <QTextStream>

// Inserts the people in one transaction, starts the fixture and times Load_Students alone, so
// neither the inserts nor the making of the screen count. Ends with 0 only if the list holds as
// many people as were asked for.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3000;
    AssessmentFixture f;
    AssessmentFixture::makeDatabase(f.database);
    {
        kivo::Connection c;
        c.openFile(f.database);
        kivo::Transaction t(c);
        // The multiplication mixes the surnames, so they don't arrive in order: with 3,000 people,
        // 1 gives Surname1919 and 2 gives Surname838.
        for (int i = 0; i < count; ++i)
            c.execute("INSERT INTO People (StudentCode, Surname, Forename, DOB, GroupName) "
                      "VALUES (?c, ?s, 'Ann', '01/01/90', 'Universal')",
                      {{"c", QStringLiteral("BEN%1XYZ").arg(i, 6, 10, QLatin1Char('0'))},
                       {"s", QStringLiteral("Surname%1").arg((i * 7919) % count)}});
        t.commit();
    }
    if (!f.start())
        return 1;
    LoginScreen screen;
    QElapsedTimer timer;
    timer.start();
    screen.Load_Students();
    const qint64 ms = timer.elapsed();
    QTextStream(stdout) << screen.loginList().size() << " people listed in " << ms << " ms\n";
    return screen.loginList().size() == count ? 0 : 1;
}
