#include "shell/legacy/LegacyConversion.h"

#include "common/people/NameTidying.h"
#include "common/people/UserId.h"
#include "library/ApplicationSetting.h"
#include "library/TracedError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "shell/legacy/StopSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>

#include <cmath>
#include <limits>

using kivo::legacy::ColumnPair;
using kivo::legacy::OldDatabase;
using kivo::legacy::OldTable;
using kivo::legacy::OldTest;
using kivo::legacy::ValueKind;

namespace {

const QString Program = QStringLiteral("KivoShell");
const QString Container = QStringLiteral("Legacy");

QString trace(const char *procedure)
{
    return kivo::traceLine(Program, Container, QLatin1String(procedure));
}

// A value that names its column in the error, so that a bad old row can be found.
[[noreturn]] void badValue(int number, const QString &column)
{
    throw kivo::TracedError(number, Program,
                            QStringLiteral("%1 (column %2)").arg(kivo::standardErrorMessage(number), column));
}

bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

double toNumber(const QVariant &value, const QString &column)
{
    bool ok = false;
    const double number = value.isNull() ? 0.0 : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        badValue(13, column); // Type mismatch
    return number;
}

// A 16-bit integer, rounded half to even; an empty cell is 0.
qint16 toInt16(const QVariant &value, const QString &column)
{
    if (isBlank(value))
        return 0;
    const double rounded = std::nearbyint(toNumber(value, column));
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        badValue(6, column); // Overflow
    return static_cast<qint16>(rounded);
}

// A single-precision real; an empty cell is 0.
float toSingle(const QVariant &value, const QString &column)
{
    if (isBlank(value))
        return 0.0f;
    const double number = toNumber(value, column);
    if (std::fabs(number) > std::numeric_limits<float>::max())
        badValue(6, column);
    return static_cast<float>(number);
}

QString toText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The columns of an old table that the conversion reads.
QStringList columnsRead(const QString &table)
{
    QStringList names;
    if (table.compare(u"People", Qt::CaseInsensitive) == 0) {
        names = {QStringLiteral("ID"),  QStringLiteral("Surname"),  QStringLiteral("Forename"),
                 QStringLiteral("Sex"), QStringLiteral("DOB"),      QStringLiteral("TestCode"),
                 QStringLiteral("ExportFlag"), QStringLiteral("Comment")};
        for (qint16 testCode = 1; testCode <= 3; ++testCode) {
            for (const QString &flag : LegacyConversion::flagColumns(testCode))
                names << flag << flag + QStringLiteral("_Date") << flag + QStringLiteral("_AgeM");
        }
        return names;
    }
    for (int test = int(OldTest::Friends); test <= int(OldTest::SecondaryNonWords); ++test) {
        if (kivo::legacy::oldTable(OldTest(test)).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        names << QStringLiteral("Pupil ID");
        for (const bool fromFirstItem : {true, false}) {
            for (const ColumnPair &pair : kivo::legacy::resultColumns(OldTest(test), fromFirstItem))
                names << pair.oldColumn;
        }
    }
    return names;
}

// Whether two names of one length differ in one character, case aside.
bool oneCharacterApart(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    qsizetype differ = 0;
    for (qsizetype i = 0; i < a.size() && differ < 2; ++i)
        differ += QString(a.at(i)).compare(QString(b.at(i)), Qt::CaseInsensitive) != 0 ? 1 : 0;
    return differ == 1;
}

// The value of a named column of an old row; a missing column stops the conversion. A table
// that holds, in its place, a name one character off that the old product does not use had that
// name damaged in the file.
QVariant fieldOf(const OldTable &table, const QVariantList &row, const QString &column, const QString &oldPath)
{
    const int index = table.column(column);
    if (index >= 0)
        return row.at(index);
    const QStringList read = columnsRead(table.name);
    for (const QString &other : table.columns) {
        if (oneCharacterApart(other, column) && !read.contains(other, Qt::CaseInsensitive)) {
            throw kivo::TracedError(3049, Program,
                                    QStringLiteral("The old database is damaged: its table %1 has no column %2, but a "
                                                   "column %3, that name with one character changed: %4")
                                        .arg(table.name, column, other, oldPath));
        }
    }
    throw kivo::TracedError(3265, Program,
                            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                           "name or ordinal (column %1 of %2)").arg(column, table.name));
}

// Pupil ids match by value: the id is a number, compared as such, so 7 in one table finds 7.0
// or the text "007" in another; an id that is no number is compared as its trimmed text. Whole
// numbers are compared as 64-bit integers, since a double cannot tell 2^53 + 1 from 2^53. A Null
// id has no key: Null equals nothing, not even another Null.
QString pupilKey(const QVariant &id)
{
    const QString text = toText(id).trimmed();
    static const QRegularExpression wholeText(QStringLiteral("^([+-]?[0-9]+)(\\.0*)?$"));
    const QRegularExpressionMatch whole = wholeText.match(text);
    bool isNumber = false;
    if (whole.hasMatch()) {
        const qlonglong integer = whole.captured(1).toLongLong(&isNumber);
        if (isNumber)
            return QStringLiteral("#") + QString::number(integer);
    }
    const double number = text.toDouble(&isNumber);
    if (isNumber && std::isfinite(number)) {
        // 2^63 itself is out of range, so the bound is exclusive.
        constexpr double beyondInt64 = 9223372036854775808.0;
        if (number == std::trunc(number) && std::fabs(number) < beyondInt64)
            return QStringLiteral("#") + QString::number(qint64(number));
        return QStringLiteral("#") + QString::number(number, 'g', 17);
    }
    return QStringLiteral("'") + text;
}

void insertRow(kivo::Connection &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList quoted;
    QStringList markers;
    QVariantMap params;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        quoted << kivo::quoteIdentifier(columns.at(i));
        markers << QStringLiteral("?v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), values.at(i));
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(kivo::quoteIdentifier(table), quoted.join(u", "), markers.join(u", ")),
               params);
}

OldTest testOf(qint16 testCode, int flag)
{
    static const OldTest tests[3][3] = {
        {OldTest::Rhymes, OldTest::Races, OldTest::Friends},
        {OldTest::JuniorSegments, OldTest::JuniorMobile, OldTest::JuniorNonWords},
        {OldTest::SecondarySegments, OldTest::SecondaryMobile, OldTest::SecondaryNonWords},
    };
    return tests[testCode - 1][flag];
}

bool hasTestSet(qint16 testCode)
{
    return testCode >= 1 && testCode <= 3;
}

// True when both paths name one existing file, however they are spelled (links included).
bool isSameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// A write that fails for a full disk once SQLite has moved rows into the file (a transaction
// larger than its cache) leaves the file grown, with the journal that undoes it beside it, for
// the next opening to roll back. That opening is made here, so that the file is as it was, and
// whole, before the command ends.
void rollBackLeftJournal(const QString &path) noexcept
{
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    try {
        kivo::Connection db;
        db.openFile(path); // reads the schema: SQLite plays the journal back first
    } catch (...) {
        // Left as SQLite left it: the next opening rolls it back.
    }
}

void copyReplacing(const QString &from, const QString &to)
{
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        throw kivo::TracedError(53, Program, QStringLiteral("File not found: %1").arg(from));
    if (!target.open(QIODevice::WriteOnly))
        throw kivo::TracedError(75, Program, QStringLiteral("Path/File access error: %1").arg(to));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            break;
        }
    }
    // The new data file is replaced only once the whole copy is on disk.
    if (!target.commit())
        throw kivo::TracedError(75, Program, QStringLiteral("Path/File access error: %1").arg(to));
}

} // namespace

LegacyConversion::LegacyConversion(kivo::ApplicationSetting &settings)
    : m_settings(settings)
{
}

QStringList LegacyConversion::flagColumns(qint16 testCode)
{
    switch (testCode) {
    case 1: return {QStringLiteral("RhymesDovil"), QStringLiteral("RacesDovil"), QStringLiteral("FriendsDovil")};
    case 2: return {QStringLiteral("SegmentsJunior"), QStringLiteral("MobileJunior"), QStringLiteral("NonWordsJunior")};
    case 3:
        return {QStringLiteral("SegmentsSecondary"), QStringLiteral("MobileSecondary"),
                QStringLiteral("NonWordsSecondary")};
    default: return {};
    }
}

QStringList LegacyConversion::blankResultTables(qint16 testCode)
{
    switch (testCode) {
    case 1:
        return {QStringLiteral("Dovil_Friends_Data"), QStringLiteral("Dovil_Races_Data"),
                QStringLiteral("Dovil_Rhymes_Data")};
    case 2:
        return {QStringLiteral("Jun_Mobile_Data"), QStringLiteral("Jun_NonWords_Data"),
                QStringLiteral("Jun_Segments_Data")};
    case 3:
        return {QStringLiteral("Sec_Mobile_Data"), QStringLiteral("Sec_NonWords_Data"),
                QStringLiteral("Sec_Segments_Data")};
    default: return {};
    }
}

void LegacyConversion::Convert_Old_DataBase(const QString &oldDatabasePath)
{
    try {
        const QDir base(m_settings.BaseDirectory());
        const QString conversionPath = base.filePath(QStringLiteral("system/Ostra05ConversionDB.mdb"));
        const QString newDataPath = base.filePath(QStringLiteral("system/Ostra05Data.mdb"));
        m_settings.setConversionDatabaseFilename(conversionPath);
        // The old file is only read: it may not be one of the two files that the run writes.
        for (const QString &target : {conversionPath, newDataPath}) {
            if (isSameFile(oldDatabasePath, target)) {
                throw kivo::TracedError(
                    75, Program,
                    QStringLiteral("The old database is a file that the conversion writes: %1 is %2")
                        .arg(oldDatabasePath, target));
            }
        }
        m_oldResults.clear();
        m_resultsCopied.clear();
        m_rowsCommitted = false;

        const std::unique_ptr<OldDatabase> oldDb = kivo::legacy::openOldDatabase(oldDatabasePath);
        m_oldFormat = oldDb->format();
        Load_Old_People(*oldDb);
        requireOldTables(*oldDb);

        kivo::Connection newDb;
        newDb.openFile(m_settings.ConversionDatabaseFilename());
        {
            kivo::Transaction transaction(newDb);
            m_codesInUse.clear();
            kivo::Recordset codes;
            codes.open(newDb, QStringLiteral("SELECT StudentCode FROM Ostra_People"), kivo::LockType::ReadOnly);
            for (; !codes.eof(); codes.moveNext())
                m_codesInUse.insert(toText(codes.field(QStringLiteral("StudentCode"))));
            codes.close();

            Create_New_People(newDb);
            Convert_Test_Results(*oldDb, newDb);
            kivo::legacy::throwIfStopped();
            transaction.commit();
            m_rowsCommitted = true;
        }
        newDb.close();
        kivo::legacy::throwIfStopped();
        copyReplacing(conversionPath, newDataPath);
    } catch (...) {
        if (!m_rowsCommitted)
            rollBackLeftJournal(m_settings.ConversionDatabaseFilename());
        kivo::rethrowTraced(trace("Convert_Old_DataBase"));
    }
}

// Every old result table that a taken test reads must be there before anything is written.
void LegacyConversion::requireOldTables(OldDatabase &oldDb)
{
    for (const Person &person : m_people) {
        if (!hasTestSet(person.testCode))
            continue;
        for (int flag = 0; flag < 3; ++flag) {
            const QString table = kivo::legacy::oldTable(testOf(person.testCode, flag));
            if (person.flags[flag] > 0 && !oldDb.hasTable(table)) {
                throw kivo::TracedError(3078, Program,
                                        QStringLiteral("The old database has no table %1: %2").arg(table, oldDb.path()));
            }
        }
    }
}

void LegacyConversion::Load_Old_People(OldDatabase &oldDb)
{
    try {
        m_people.clear();
        // A person is known by the old pupil id, kept once, and by the names.
        const OldTable people = oldDb.readTable(
            QStringLiteral("People"),
            {{QStringLiteral("ID"), QStringLiteral("Surname"), QStringLiteral("Forename")}, QStringLiteral("ID")});
        const QString oldPath = oldDb.path();
        for (const QVariantList &row : people.rows) {
            const auto field = [&](const QString &column) { return fieldOf(people, row, column, oldPath); };
            Person person;
            person.id = field(QStringLiteral("ID"));
            person.surname = field(QStringLiteral("Surname"));
            person.forename = field(QStringLiteral("Forename"));
            person.sex = field(QStringLiteral("Sex"));
            person.dob = field(QStringLiteral("DOB"));
            person.testCode = toInt16(field(QStringLiteral("TestCode")), QStringLiteral("TestCode"));
            person.exportFlag = toInt16(field(QStringLiteral("ExportFlag")), QStringLiteral("ExportFlag"));
            person.comment = toText(field(QStringLiteral("Comment")));
            const QStringList flags = flagColumns(person.testCode);
            for (int i = 0; i < flags.size(); ++i) {
                const QString date = flags.at(i) + QStringLiteral("_Date");
                const QString age = flags.at(i) + QStringLiteral("_AgeM");
                // A flag of 2 or more means taken, like 1; 0 and below mean not taken.
                person.flags[i] = qMin<qint16>(toInt16(field(flags.at(i)), flags.at(i)), 1);
                person.dates[i] = toText(field(date));
                person.ages[i] = toSingle(field(age), age);
            }
            m_people.push_back(person);
        }
    } catch (...) {
        kivo::rethrowTraced(trace("Load_Old_People"));
    }
}

void LegacyConversion::Create_New_People(kivo::Connection &newDb)
{
    try {
        for (Person &person : m_people) {
            kivo::legacy::throwIfStopped();
            Create_Student_Code(person.surname, person.forename);
            person.studentCode = m_currentCode;
            Add_Converted_Person(newDb, person);
            Add_Blank_Result_Rows(newDb, person);
        }
    } catch (...) {
        kivo::rethrowTraced(trace("Create_New_People"));
    }
}

void LegacyConversion::Create_Student_Code(const QVariant &surname, const QVariant &forename)
{
    // The User ID rule, with an apostrophe of a name turning into "X".
    QString surnameText = toText(surname);
    QString forenameText = toText(forename);
    RemoveCharacters(surnameText, u'\'', u'X');
    RemoveCharacters(forenameText, u'\'', u'X');
    // Each result row is found again by its code, so no two persons may share one.
    m_currentCode = Create_Unique_ID(surnameText, forenameText,
                                     [this](const QString &code) { return m_codesInUse.contains(code); });
    m_codesInUse.insert(m_currentCode);
}

void LegacyConversion::Add_Converted_Person(kivo::Connection &newDb, const Person &person)
{
    try {
        QStringList columns = {QStringLiteral("StudentCode"), QStringLiteral("Surname"), QStringLiteral("Forename"),
                               QStringLiteral("Sex"), QStringLiteral("DOB"), QStringLiteral("TestCode"),
                               QStringLiteral("ExportFlag"), QStringLiteral("Comment")};
        QVariantList values = {person.studentCode, person.surname, person.forename, person.sex, person.dob,
                               person.testCode, person.exportFlag, person.comment};
        const QStringList flags = flagColumns(person.testCode);
        for (int i = 0; i < flags.size(); ++i) {
            columns << flags.at(i) << flags.at(i) + QStringLiteral("_Date") << flags.at(i) + QStringLiteral("_AgeM");
            values << person.flags[i] << person.dates[i] << kivo::legacy::singleAsDouble(person.ages[i]);
        }
        insertRow(newDb, QStringLiteral("Ostra_People"), columns, values);
    } catch (...) {
        kivo::rethrowTraced(trace("Add_Converted_Person"));
    }
}

void LegacyConversion::Add_Blank_Result_Rows(kivo::Connection &newDb, const Person &person)
{
    try {
        for (const QString &table : blankResultTables(person.testCode))
            insertRow(newDb, table, {QStringLiteral("StudentCode")}, {person.studentCode});
    } catch (...) {
        kivo::rethrowTraced(trace("Add_Blank_Result_Rows"));
    }
}

void LegacyConversion::Convert_Test_Results(OldDatabase &oldDb, kivo::Connection &newDb)
{
    try {
        for (const Person &person : m_people) {
            kivo::legacy::throwIfStopped();
            if (!hasTestSet(person.testCode))
                continue;
            for (int flag = 0; flag < 3; ++flag) {
                if (person.flags[flag] > 0)
                    convertResult(oldDb, newDb, testOf(person.testCode, flag), person);
            }
        }
    } catch (...) {
        kivo::rethrowTraced(trace("Convert_Test_Results"));
    }
}

const LegacyConversion::OldResults &LegacyConversion::oldResults(OldDatabase &oldDb, const QString &table)
{
    auto found = m_oldResults.find(table);
    if (found == m_oldResults.end()) {
        OldResults results;
        // A pupil's row is found by the pupil id; of several, the first is read.
        const QString idColumn = QStringLiteral("Pupil ID");
        results.table = oldDb.readTable(table, {{idColumn}, {}});
        for (int i = 0; i < results.table.rows.size(); ++i) {
            const QVariant id = fieldOf(results.table, results.table.rows.at(i), idColumn, oldDb.path());
            const QString key = pupilKey(id);
            if (!id.isNull() && !results.rowOfPupil.contains(key))
                results.rowOfPupil.insert(key, i);
        }
        found = m_oldResults.insert(table, results);
    }
    return found.value();
}

void LegacyConversion::countCopied(const QString &table)
{
    for (QPair<QString, int> &entry : m_resultsCopied) {
        if (entry.first == table) {
            ++entry.second;
            return;
        }
    }
    m_resultsCopied.append({table, 1});
}

// Reads the person's row of the old result table and writes it into the person's blank row of
// the new one.
void LegacyConversion::convertResult(OldDatabase &oldDb, kivo::Connection &newDb, OldTest test, const Person &person)
{
    const QString oldName = kivo::legacy::oldTable(test);
    const QString newName = kivo::legacy::newTable(test);
    QStringList assignments;
    QVariantMap params;
    try {
        const OldResults &results = oldResults(oldDb, oldName);
        const auto row = person.id.isNull() ? results.rowOfPupil.cend()
                                            : results.rowOfPupil.constFind(pupilKey(person.id));
        if (row == results.rowOfPupil.cend()) {
            const QString id = person.id.isNull() ? QStringLiteral("Null") : toText(person.id);
            throw kivo::TracedError(kivo::DbError::NoCurrentRow, Program,
                                    QStringLiteral("No row for pupil %1 in %2").arg(id, oldName));
        }
        const QVariantList &values = results.table.rows.at(row.value());
        const QString oldPath = oldDb.path();
        const auto field = [&](const QString &column) { return fieldOf(results.table, values, column, oldPath); };
        bool fromFirstItem = true;
        if (test == OldTest::Rhymes) {
            const QVariant firstTime = field(kivo::legacy::rhymesRouteColumn());
            if (firstTime.isNull())
                badValue(13, kivo::legacy::rhymesRouteColumn());
            fromFirstItem = toNumber(firstTime, kivo::legacy::rhymesRouteColumn()) > 0;
        }

        const QList<ColumnPair> columns = kivo::legacy::resultColumns(test, fromFirstItem);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ColumnPair &pair = columns.at(i);
            QVariant value = field(pair.oldColumn);
            switch (pair.kind) {
            case ValueKind::AsIs: break;
            case ValueKind::Number:
                if (value.isNull())
                    badValue(13, pair.oldColumn);
                value = toNumber(value, pair.oldColumn);
                break;
            case ValueKind::Text: value = toText(value); break;
            }
            const QString marker = QStringLiteral("v%1").arg(i);
            assignments << QStringLiteral("%1 = ?%2").arg(kivo::quoteIdentifier(pair.newColumn), marker);
            params.insert(marker, value);
        }
    } catch (...) {
        kivo::rethrowTraced(kivo::traceLine(Program, Container, kivo::legacy::readerName(test)));
    }
    try {
        params.insert(QStringLiteral("code"), person.studentCode);
        const qint64 changed = newDb.execute(QStringLiteral("UPDATE %1 SET %2 WHERE StudentCode = ?code")
                                                 .arg(kivo::quoteIdentifier(newName), assignments.join(u", ")),
                                             params);
        if (changed != 1) {
            throw kivo::TracedError(kivo::DbError::NoCurrentRow, Program,
                                    QStringLiteral("No row for student %1 in %2").arg(person.studentCode, newName));
        }
    } catch (...) {
        kivo::rethrowTraced(kivo::traceLine(Program, Container, kivo::legacy::writerName(test)));
    }
    countCopied(oldName);
}
