#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the import file: one person a line, fields split at every comma (no quoting, no
// trimming): surname, forename(s), sex, date of birth, password, group and an ignored seventh.

// "OK" for a valid record, else "Record <n>" and the text of the first rule that fails. On
// success field 3 holds the sex letter and field 4 the date as "dd/mm/yy". Dates of birth must
// fall in the years that the date lists offer (1930 to fifteen years before `today`).
QString ValidatePupil(QStringList &fields, int lineNumber, const QDate &today);

// The date that the text denotes, read day first, as "dd/mm/yy"; empty when it is no date.
QString Check_Date_Format(const QString &text);

namespace kivo {

// Dates read day first: d/m/yyyy, d/m/yy, with "-" or "." in place of "/", yyyy-mm-dd, and
// "d Month yyyy" with English month names or their first three letters. Two-digit years 30 to 99
// are 19xx, 00 to 29 are 20xx. Blanks round the date are ignored, and so is a midnight time after
// it ("14/07/1990 00:00"). Invalid when it is no date.
QDate parseDayFirstDate(const QString &text);

// One valid record, as it will be stored.
struct ImportRecord
{
    int lineNumber = 0;
    QString surnameAsRead; // the User ID is made from the surname before tidying
    QString surname;       // with its first " - " closed up
    QString forename;
    QString sex;           // "M" or "F"
    QString dob;           // "dd/mm/yy"
    QString password;      // as written; empty: the date of birth is the password
    QString group;         // as written; empty stands for "Universal"
};

// The result of checking every line of a file.
struct ImportScan
{
    int lineCount = 0; // every line, empty ones included
    QList<ImportRecord> records;
    QStringList messages; // of the invalid records, in file order
    int errorCount() const { return int(messages.size()); }
};

ImportScan scanImportLines(const QStringList &lines, const QDate &today);

// The text of the box that lists the invalid records: the first maxListedInvalidRecords of them,
// then how many more there are.
constexpr int maxListedInvalidRecords = 20;
QString invalidRecordsSummary(const ImportScan &scan);

} // namespace kivo
