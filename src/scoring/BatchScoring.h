#pragma once

#include "scoring/PersonScores.h"
#include "scoring/ScoreLoader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {

class Connection;

// One entry of the person list as the batch needs it.
struct BatchPerson
{
    QString StudentCode;
    TestsDone done;
};

// One column of the score table: 0 for a test not taken.
struct BatchScoreColumn
{
    int recognition = 0;  // row 1, Word Recognition rating
    int construction = 0; // row 2, Word Construction rating
    int memory = 0;       // row 3, Working Memory rating
    int nonVerbal = 0;    // row 4, non-verbal category
    int verbal = 0;       // row 5, verbal category

    // The sum the scores summary orders by, 0..37.
    int riskFigure() const { return recognition + construction + memory + nonVerbal + verbal; }
    bool operator==(const BatchScoreColumn &) const = default;
};

// Filled by the batch; entries are indexed like the person list given to it.
struct BatchState
{
    QList<BatchScoreColumn> BatchScoreTable;
    QStringList BatchRiskText; // "a... High", "b. Moderate", "c. Borderline", "d... Low" or "N/A"
    QList<int> BatchIndexList; // entry i: the person-list index scored in turn i
    PersonScores lastPerson;   // the scores of the person scored last
};

// "Scoring student 3/20".
QString batchProgressText(int done, int count);

using BatchProgress = std::function<void(int done, int count)>;

// Scores the persons named by state.BatchIndexList[0..count-1]; each table of results is read once.
void Score_Student_Within_Batch(Connection &db, const QList<BatchPerson> &studentList, const ScoringTables &tables,
                                BatchState &state, int count, const BatchProgress &progress = {});

// Everybody in the list, in list order, with no progress shown.
BatchState Compute_All_Scores(Connection &db, const QList<BatchPerson> &studentList, const ScoringTables &tables);

} // namespace kivo
