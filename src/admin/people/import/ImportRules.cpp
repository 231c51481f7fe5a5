/*
 * Checks the lines of an import file and turns the good ones into records. scanImportLines splits
 * each non-empty line at its commas and hands the fields to ValidatePupil, which rewrites the sex
 * and the date in place; the record is then built from those rewritten fields. A line that fails
 * adds its message to the scan instead, and invalidRecordsSummary makes the text of the warning
 * from these messages. All dates go through parseDayFirstDate.
 */
#include "admin/people/import/ImportRules.h"

#include "common/people/NameTidying.h"
#include "common/pickers/DateRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMaxFieldLength = 50; // the text columns of People and KIVO_Groups

// The number of digits decides, not the value: "85" gives 1985 and "07" gives 2007, while four
// digits are taken as written.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() != 2)
        return year;
    return year >= 30 ? 1900 + year : 2000 + year;
}

// Returns 1 to 12, or 0 for an unknown name. "sep" and "September" both match, "Sept" matches
// neither form.
int monthFromName(const QString &name)
{
    const QStringList &months = kivo::monthNames();
    for (int i = 0; i < months.size(); ++i) {
        const QString &full = months.at(i);
        if (name.compare(full, Qt::CaseInsensitive) == 0 || name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

namespace kivo {

QDate parseDayFirstDate(const QString &text)
{
    // The \2 asks for the same separator twice, so "14/07-1990" is no date.
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})$)"));
    static const QRegularExpression isoDate(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    static const QRegularExpression named(QStringLiteral(R"(^(\d{1,2})[ -]([A-Za-z]+)[ -](\d{2}|\d{4})$)"));
    // Spreadsheets export a date cell with the time of day, midnight, after it.
    static const QRegularExpression midnight(QStringLiteral(R"(\s+0?0:00(:00)?$)"));
    QString t = text.trimmed();
    // "14/07/1990 00:00" becomes "14/07/1990"; a time such as 09:30 stays, and the text then
    // matches none of the patterns.
    t.remove(midnight);
    QRegularExpressionMatch m = dayFirst.match(t);
    // QDate is invalid for a day or month out of range, so "31/02/1990" fails here, and
    // "07/14/1990" is not tried month first.
    if (m.hasMatch())
        return QDate(fullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
    m = isoDate.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = named.match(t);
    if (m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        if (month > 0)
            return QDate(fullYear(m.captured(3)), month, m.captured(1).toInt());
    }
    return {};
}

} // namespace kivo

QString Check_Date_Format(const QString &text)
{
    const QDate date = kivo::parseDayFirstDate(text);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString ValidatePupil(QStringList &fields, int lineNumber, const QDate &today)
{
    const QString record = QStringLiteral("Record ") + QString::number(lineNumber);
    // The count comes first because the checks below index the fields. Empty parts count, so six
    // values and a closing comma make seven fields.
    if (fields.size() != 6 && fields.size() != 7)
        return record + QStringLiteral(" has an incorrect number of fields.");
    if (fields.at(0).isEmpty())
        return record + QStringLiteral(" has a missing surname.");
    if (fields.at(1).isEmpty())
        return record + QStringLiteral(" has a missing forename.");
    // Only the first letter matters: "female" is stored as "F".
    const QString sex = fields.at(2).left(1).toUpper();
    if (sex != u"M" && sex != u"F")
        return record + QStringLiteral(" has an invalid or missing gender indicator.");
    fields[2] = sex;
    // A two-digit year is all that is stored, so only the years the date lists offer are taken.
    const QDate dob = kivo::parseDayFirstDate(fields.at(3));
    // A year outside the range would not survive storing: 1925 would be written as "25" and read
    // back as 2025.
    if (!dob.isValid() || dob.year() < kivo::firstBirthYear || dob.year() > kivo::lastBirthYear(today))
        return record + QStringLiteral(" has an invalid or missing date of birth.");
    fields[3] = dob.toString(QStringLiteral("dd/MM/yy"));
    // Sex and date already have their short form here, and a seventh field is never stored.
    // Exactly 50 characters pass.
    for (int i : {0, 1, 4, 5}) {
        if (fields.at(i).size() > kMaxFieldLength)
            return record + QStringLiteral(" has a field longer than 50 characters.");
    }
    return QStringLiteral("OK");
}

namespace kivo {

ImportScan scanImportLines(const QStringList &lines, const QDate &today)
{
    ImportScan scan;
    for (const QString &line : lines) {
        const int n = ++scan.lineCount;
        // The line has been counted already, so later records keep their place in the file. A line
        // of blanks is not empty and fails on its number of fields.
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(u',');
        const QString verdict = ValidatePupil(fields, n, today);
        if (verdict != u"OK") {
            scan.messages.append(verdict);
            continue;
        }
        ImportRecord r;
        r.lineNumber = n;
        r.surnameAsRead = fields.at(0);
        r.surname = Tidy_Hyphen(fields.at(0));
        r.forename = fields.at(1);
        r.sex = fields.at(2);
        r.dob = fields.at(3);
        r.password = fields.at(4);
        r.group = fields.at(5);
        scan.records.append(r);
    }
    return scan;
}

QString invalidRecordsSummary(const ImportScan &scan)
{
    QString text = QString::number(scan.errorCount())
                   + QStringLiteral(" record(s) could not be imported because of invalid data.\n\nErroneous records are:\n\n");
    // The box must fit on the screen: the first records are listed, the rest counted.
    const int listed = std::min(scan.errorCount(), maxListedInvalidRecords);
    for (int i = 0; i < listed; ++i)
        text += scan.messages.at(i) + u'\n';
    if (scan.errorCount() > listed)
        text += QStringLiteral("... and ") + QString::number(scan.errorCount() - listed)
                + QStringLiteral(" more erroneous record(s).\n");
    return text;
}

} // namespace kivo
