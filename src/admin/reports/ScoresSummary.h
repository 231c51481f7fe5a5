#pragma once

#include "scoring/BatchScoring.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of the scores summary that need no screen: test dates, the completed count, the
// order of the rows and the band colours of the cells.
namespace kivo::summary {

// The date text a summary row shows: a stored date as "dd/mm/yy"; an empty or null value stays
// empty; a text that is no date is shown as it stands.
QString dateText(const QVariant &stored);

// The last non-empty of the five test dates, in the order Reasoning, VerbalIQ, Reading, Spelling,
// Memory (not the most recent one); "0000/00/00" when all are empty.
QString Find_Test_Done_Date(const QStringList &dates);

// 1 when all five done-flags are set (they add up to 5), else 0.
int StudentCompletedTests(const TestsDone &done);

// Person-list indexes (from 0) in display order: risk figure from 37 down to 0, equal figures in
// list order.
QList<int> Do_Pupil_Risk_Ordering(const QList<BatchScoreColumn> &scores);

// What a cell writer puts into a cell; an invalid colour leaves the cell's back colour unchanged.
struct CellLook
{
    QString text;
    QColor back;
};

// Word test and memory ratings 0..9.
CellLook ratingCell(int rating);
// Reasoning categories; kind 'N' non-verbal, 'V' verbal.
CellLook categoryCell(int category, QChar kind);
CellLook riskCell(const QString &riskText);

} // namespace kivo::summary
