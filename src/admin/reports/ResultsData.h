#pragma once

#include "admin/core/StudentList.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace kivo {
class Connection;
}

// The rules of the results page that need no screen: its person list, the comment of a person
// and the colours of the probability.
namespace kivo::results {

// Every registered person in surname, forename order, with the age at the reasoning test and
// that test's date. Read through the database helpers (their box on failure); an empty list
// when nothing could be read.
QList<StudentEntry> loadPersonList(const QString &connectionString);

// The age text of the list: `Age_In_Years_Months` of the date of birth at the reasoning test's
// date, "n/a" when that date is empty.
QString ageText(const QString &dob, const QVariant &reasoningDate);
// The reasoning test's date as the page and the report show it (the short date), empty when
// none; a stored text that is no date is kept as it stands.
QString testDateText(const QVariant &reasoningDate);

// `Comment` of the person's row, empty when none (or when the row is not there).
QString readComment(Connection &db, const QString &studentCode);
// Stores the comment ("" for none); the number of rows written (0 when the person has gone).
qint64 writeComment(Connection &db, const QString &studentCode, const QString &comment);

// What the probability label shows and in which colours.
struct ProbabilityLook
{
    QString text;
    QColor fore;
    QColor back;
};
ProbabilityLook probabilityLook(const QString &probability, bool partiallyTested);

} // namespace kivo::results
