// Fills a working database with 2,500 persons who took all five tests, opens the results page and
// steps through everybody with ">", timing each showing. A benchmark, not a test.
// Usage: QT_QPA_PLATFORM=offscreen bench_results [persons]
#include "ScoringFixture.h"

#include "platform/Navigation.h"
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/reports/ResultsScreen.h"
#include "platform/Navigator.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

using namespace kivo;
namespace fx = scoringfixture;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int persons = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2500;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
    fx::createCompleteDatabase(path, persons);

    // The connection string and the screen registration come before show(), which finds the page
    // by its name "Form5".
    adminState().dataConnectionString = connectionStringFor(path);
    registerAdminScreens();
    Navigator::instance().setShowFullScreen(false);
    Navigation::show(QStringLiteral("Form5"));
    QCoreApplication::processEvents();
    auto *page = qobject_cast<ResultsScreen *>(Navigation::current());
    QElapsedTimer clock;
    clock.start();
    // The timer's slot is called directly, so the listing is timed without the wait for the timer.
    page->Timer1_Timer();
    const qint64 listMs = clock.elapsed();
    auto *forward = page->findChild<QPushButton *>(QStringLiteral("Command4"));
    QList<qint64> times;
    // The page opens on the first person, so reaching the last takes persons - 1 clicks: 2,500
    // persons give 2,499 samples.
    for (int i = 1; i < persons; ++i) {
        clock.restart();
        QTest::mouseClick(forward, Qt::LeftButton);
        // Events are handled inside the timed stretch, so repaints queued by the click count
        // towards the showing.
        QCoreApplication::processEvents();
        // Samples are whole microseconds; the report divides by 1000.0 to print milliseconds.
        times << clock.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    qint64 total = 0;
    for (qint64 t : times)
        total += t;
    QTextStream out(stdout);
    out << persons << " persons: list in " << listMs << " ms; showing a person: mean " << total / times.size() / 1000.0
        << " ms, median " << times[times.size() / 2] / 1000.0 << " ms, slowest " << times.last() / 1000.0
        << " ms; position reached " << page->currentPosition() + 1 << "\n";
    Navigation::closeAll();
    // The exit code judges the slowest showing alone: 0 when it stayed under 100,000 microseconds,
    // which is 100 ms, otherwise 1.
    return times.last() < 100000 ? 0 : 1;
}
