#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace kivo::legacy {

// One table of an old database, read in full: its columns in their order and its rows in the
// table's own order. Values are null, qlonglong (Yes/No, Byte, Integer, Long Integer), double
// (Single, Double, Currency), text (Text, Memo, and Date/Time as a day-first date) or bytes.
struct OldTable
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // The column's position, compared without regard to case; -1 when there is none.
    int column(const QString &name) const;
};

// What the old product's schema asks of every row of a table beyond its columns: the columns
// that identify a row, which no row leaves out, and the column whose value no two rows share
// (Null shares nothing). A Jet row that breaks either can only come from damage.
struct RowRules
{
    QStringList everyRowHolds;
    QString uniqueKey;
};

// An old database, opened read-only: nothing that reads it ever writes to its file.
class OldDatabase
{
public:
    virtual ~OldDatabase() = default;

    QString path() const { return m_path; }
    // "Jet 3", "Jet 4" or "SQLite".
    virtual QString format() const = 0;
    // The user tables, system tables left out.
    virtual QStringList tableNames() = 0;
    // Throws kivo::TracedError naming the table when the database has none of that name
    // (compared without regard to case). An SQLite file's rows hold every column, and its own
    // schema keeps its keys; a Jet file's rows are held to the rules.
    virtual OldTable readTable(const QString &name, const RowRules &rules = {}) = 0;

    bool hasTable(const QString &name);

protected:
    explicit OldDatabase(const QString &path) : m_path(path) {}

private:
    QString m_path;
};

// Opens the file with the back end that its first bytes call for (a Jet 3 or Jet 4 file, or an
// SQLite database), whatever its name. Throws kivo::TracedError when the file is missing or
// is neither.
std::unique_ptr<OldDatabase> openOldDatabase(const QString &path);

// A single-precision value as the double of its shortest decimal text that gives the same single
// back: 12.3 stays 12.3 rather than 12.300000190734863, and no digit of the single is lost.
double singleAsDouble(float value);

// The source of the errors that the readers raise.
inline QString oldDatabaseSource() { return QStringLiteral("KivoConvert"); }

} // namespace kivo::legacy
