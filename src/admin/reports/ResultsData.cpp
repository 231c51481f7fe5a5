/*
 * Reads the person list and the comments from the People table and turns stored values into the
 * texts and colours of the results page. loadPersonList derives a person's age text and test date
 * from the same Reasoning_Date field, through ageText and testDateText. It opens its own
 * connection from a connection string, whereas the comment functions work on one that the caller
 * has open.
 */
#include "admin/reports/ResultsData.h"

#include "admin/core/AgeText.h"
#include "common/AdoHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QLocale>

namespace kivo::results {

namespace {

// Surname, then forename, in the programs' names collation: letters of either case match.
const char kPeopleSql[] = "SELECT * FROM [People] ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES";

// Null becomes an empty text, so the callers need just one test for a missing value.
QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QList<StudentEntry> loadPersonList(const QString &connectionString)
{
    QList<StudentEntry> list;
    AdoPair ado;
    try {
        ado.ado_Open(connectionString, QString::fromLatin1(kPeopleSql), QStringLiteral("Optimistic"));
        Recordset &rs = ado.rs();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            StudentEntry e;
            e.StudentCode = storedText(rs.field(QStringLiteral("StudentCode")));
            e.Surname = storedText(rs.field(QStringLiteral("Surname")));
            e.Forename = storedText(rs.field(QStringLiteral("Forename")));
            e.DOB = storedText(rs.field(QStringLiteral("DOB")));
            const QVariant reasoningDate = rs.field(QStringLiteral("Reasoning_Date"));
            e.AgeText = ageText(e.DOB, reasoningDate);
            // toInt() gives 0 for null as well as for a text that is no number, so a missing
            // result cannot be told from a stored 0 in the entry.
            e.Reasoning = rs.field(QStringLiteral("Reasoning")).toInt();
            e.VerbalIQ = rs.field(QStringLiteral("VerbalIQ")).toInt();
            e.Reading = rs.field(QStringLiteral("Reading")).toInt();
            e.Spelling = rs.field(QStringLiteral("Spelling")).toInt();
            e.Memory = rs.field(QStringLiteral("Memory")).toInt();
            e.TestDate = testDateText(reasoningDate);
            list.append(e);
        }
    } catch (const DbError &) {
        // The helpers' box has been shown and ignored: list nobody rather than part of the list.
        list.clear();
    }
    // Reached after a failure too, since the handler does not throw again.
    ado.ado_Close();
    return list;
}

// Trimming comes first, so a date of nothing but blanks also gives "n/a" and is not passed on as a
// date.
QString ageText(const QString &dob, const QVariant &reasoningDate)
{
    const QString date = storedText(reasoningDate).trimmed();
    return date.isEmpty() ? QStringLiteral("n/a") : Age_In_Years_Months(dob, date);
}

// Follows the system's locale, so the same row can read differently on two machines. A text that
// cannot be read as a date comes back trimmed.
QString testDateText(const QVariant &reasoningDate)
{
    const QString stored = storedText(reasoningDate).trimmed();
    if (stored.isEmpty())
        return {};
    const QDate date = readDateText(stored);
    return date.isValid() ? QLocale::system().toString(date, QLocale::ShortFormat) : stored;
}

QString readComment(Connection &db, const QString &studentCode)
{
    return storedText(db.scalar(QStringLiteral("SELECT Comment FROM People WHERE StudentCode = ?c"),
                                {{QStringLiteral("c"), studentCode}}));
}

qint64 writeComment(Connection &db, const QString &studentCode, const QString &comment)
{
    // The values are bound by name, so quotes in a comment need no escaping.
    return db.execute(QStringLiteral("UPDATE People SET Comment = ?t WHERE StudentCode = ?c"),
                      {{QStringLiteral("t"), comment}, {QStringLiteral("c"), studentCode}});
}

// The partial test is checked first and so wins over a "High" probability. The comparisons are
// exact, letter case included: "high" would reach the last line and show blue on white.
ProbabilityLook probabilityLook(const QString &probability, bool partiallyTested)
{
    const QColor white(255, 255, 255), blue(0, 0, 255);
    if (partiallyTested)
        return {QStringLiteral("N/A"), blue, white};
    if (probability == QLatin1String("High"))
        return {probability, white, QColor(255, 0, 0)};
    // As the scores summary colours its risk cells.
    if (probability == QLatin1String("Moderate") || probability == QLatin1String("Borderline"))
        return {probability, QColor(0, 0, 0), QColor(255, 128, 0)};
    return {probability, blue, white}; // "Low", "Not determined"
}

} // namespace kivo::results
