// Builds a working database of 2,500 persons who took all five tests and times the batch scoring.
// Usage: bench_scoring [persons]
#include "ScoringFixture.h"

#include "scoring/BatchScoring.h"
#include "scoring/ScoreLoader.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kivo;
namespace fx = scoringfixture;

// Fills a temporary database with made-up persons, then scores the whole list in one batch and
// prints how long that took and how often each risk text came out. The answers are random but the
// generator has a fixed seed, so runs with the same count score the same data. The filling
// connection is closed before the clock starts; the time covers opening the file, loading the
// scoring tables and the batch itself.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number makes toInt return 0, and the run then scores an empty
    // list.
    const int persons = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2500;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
    QRandomGenerator random(12);

    Connection db;
    fx::createDatabase(db, path);
    QList<BatchPerson> list;
    {
        Transaction t(db);
        for (int i = 0; i < persons; ++i) {
            fx::StoredAnswers a;
            a.reasoning = fx::reasoningPassedUpTo(6 + random.bounded(51));
            VerbalAnswers requested;
            VerbalAnswers chosen;
            // The last item reached lies between 20 and 102; about one in four of the items up to
            // there gets a wrong choice.
            const int reached = 20 + random.bounded(83);
            for (int n = 1; n <= VerbalItemCount; ++n) {
                requested[n] = n <= reached ? QStringLiteral("link%1").arg(n) : QStringLiteral("---");
                chosen[n] = n <= reached && random.bounded(4) == 0 ? QStringLiteral("other") : requested[n];
            }
            a.requested = requested;
            a.chosen = chosen;
            a.recognition = fx::wordMarks({random.bounded(13), random.bounded(13), random.bounded(13), random.bounded(13)});
            a.construction = fx::wordMarks({random.bounded(13), random.bounded(13), random.bounded(13), random.bounded(13)});
            a.spanRequested = fx::spanItems();
            a.spanChosen = fx::spanAnswers(random.bounded(17));
            // Seven padded digits give codes of 12 characters, from BENCH0000000 on.
            const QString code = QStringLiteral("BENCH%1").arg(i, 7, 10, QLatin1Char('0'));
            const TestsDone done{1, 1, 1, 1, 1};
            fx::addPerson(db, code, code, done, a);
            list << BatchPerson{code, done};
        }
        t.commit();
    }
    db.close();

    QElapsedTimer timer;
    timer.start();
    Connection scoring;
    scoring.openFile(path);
    const ScoringTables tables = loadScoringTables(scoring);
    const BatchState state = Compute_All_Scores(scoring, list, tables);
    const qint64 ms = timer.elapsed();

    // QMap sorts by key, so the counts print in a fixed order.
    QMap<QString, int> risks;
    for (const QString &risk : state.BatchRiskText)
        ++risks[risk];
    QTextStream out(stdout);
    out << "Scored " << state.BatchRiskText.size() << " persons in " << ms << " ms\n";
    for (auto it = risks.cbegin(); it != risks.cend(); ++it)
        out << "  " << it.key() << ": " << it.value() << "\n";
    return 0;
}
