// Times the scores summary from the menu's click to its rows drawn, for 2,500 and for 25,000 persons who
// took all five tests, the screen's one-second wait left out. The whole should grow as the persons do, with
// 2,500 persons under 0.25 s. A benchmark run by hand, not a test.
// Usage: QT_QPA_PLATFORM=offscreen bench_scoressummary [turns]
#include "ScoringFixture.h"

#include "platform/Navigation.h"
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/reports/ScoresSummaryScreen.h"
#include "platform/Navigator.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kivo;
namespace fx = scoringfixture;

namespace {

QString makeDatabase(const QTemporaryDir &dir, int persons)
{
    const QString path = dir.filePath(QStringLiteral("KIVORuzaData%1.mdb").arg(persons));
    fx::createCompleteDatabase(path, persons);
    return path;
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Closes the screen and lets its grid go before the next opening is timed.
void closeSummary()
{
    Navigation::closeAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Seconds from the click that opens the summary to its rows drawn.
double openSummary(const QString &database, int persons)
{
    adminState().dataConnectionString = connectionStringFor(database);
    QElapsedTimer clock;
    clock.start();
    Navigation::show(QStringLiteral("Form36"));
    QCoreApplication::processEvents();
    auto *form = qobject_cast<ScoresSummaryScreen *>(Navigation::current());
    auto *grid = form ? form->findChild<SpreadsheetGrid *>(QStringLiteral("fpSpread1")) : nullptr;
    if (!grid) {
        std::printf("the scores summary did not open\n");
        std::exit(1);
    }
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    form->Timer1_Timer(); // what the screen's timer does a second after the screen has loaded
    while (counter.paints == 0 && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = clock.nsecsElapsed() / 1e9;
    grid->viewport()->removeEventFilter(&counter);
    if (grid->rowCount() != persons || counter.paints == 0) {
        std::printf("the summary shows %d rows of %d persons%s\n", grid->rowCount(), persons,
                    counter.paints == 0 ? ", not drawn" : "");
        std::exit(1);
    }
    closeSummary();
    return seconds;
}

// Where the time of one opening goes: the screen's loading steps timed one by one.
void printSteps(const QString &database, int persons)
{
    adminState().dataConnectionString = connectionStringFor(database);
    Navigation::show(QStringLiteral("Form36"));
    QCoreApplication::processEvents();
    auto *form = qobject_cast<ScoresSummaryScreen *>(Navigation::current());
    auto *grid = form->findChild<SpreadsheetGrid *>(QStringLiteral("fpSpread1"));
    QElapsedTimer clock;
    clock.start();
    const auto lap = [&clock] {
        const double ms = clock.nsecsElapsed() / 1e6;
        clock.restart();
        return ms;
    };
    form->Load_Students();
    const double load = lap();
    form->Compute_All_Scores();
    const double scoring = lap();
    form->Do_Pupil_Risk_Ordering();
    const double ordering = lap();
    grid->setRowCount(persons + 2);
    form->Sort_By_Risk();
    const double filling = lap();
    grid->viewport()->repaint();
    const double drawing = lap();
    std::printf("%d persons: reading %.0f ms, scoring %.0f ms, ordering %.0f ms, filling %.0f ms, drawing %.0f ms\n",
                persons, load, scoring, ordering, filling, drawing);
    closeSummary();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const int small = 2500, large = 25000;
    const QString smallDb = makeDatabase(dir, small);
    const QString largeDb = makeDatabase(dir, large);

    registerAdminScreens();
    Navigator::instance().setShowFullScreen(false);
    openSummary(smallDb, small); // the screen's pictures and fonts are loaded once, before the menu's click
    std::vector<double> smallTimes, largeTimes;
    for (int turn = 1; turn <= turns; ++turn) {
        smallTimes.push_back(openSummary(smallDb, small));
        largeTimes.push_back(openSummary(largeDb, large));
        std::printf("turn %d: %d persons %.3f s, %d persons %.3f s\n", turn, small, smallTimes.back(), large,
                    largeTimes.back());
    }
    const double s = median(smallTimes), l = median(largeTimes);
    std::printf("click to rows drawn, median of %d: %d persons %.3f s (goal under 0.250 s: %s); %d persons %.3f s\n",
                turns, small, s, s < 0.25 ? "MET" : "NOT MET", large, l);
    printSteps(smallDb, small);
    printSteps(largeDb, large);
    std::printf("10 times the persons took %.1f times as long (linear: 10)\n", l / s);
    return 0;
}
