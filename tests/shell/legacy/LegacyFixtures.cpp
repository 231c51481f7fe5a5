/*
 * Builds the old database from the SQL script in the test data folder, and derives the other
 * database fixtures from it. Rows meant for a Jet file go into a fresh SQLite file, with their
 * values and columns adapted on the way, and can be read back as maps. The Jet table shapes come
 * from a temporary SQLite file, listed for its tables and columns, with each type chosen by name.
 * The database functions open their own connections by path, so they share nothing but the files.
 * The process functions read Linux's /proc folder instead.
 */
#include "LegacyFixtures.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "shell/legacy/ConvertedDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace legacyfixtures {

void createOldSqliteDatabase(const QString &path)
{
    QFile file(QStringLiteral(KIVO_TEST_DATA_DIR "/legacy/old.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("old.sql cannot be read");
    kivo::Connection db;
    db.createFile(path);
    kivo::legacy::runSqlScript(db, QString::fromUtf8(file.readAll()));
}

void writeOldSqliteDatabase(const QString &path, const QList<jetfile::Table> &tables)
{
    createOldSqliteDatabase(path);
    kivo::Connection db;
    db.openFile(path);
    // A QDate of 12 March 1990 becomes the text "12/03/1990", and a float is widened to a double
    // without changing its value; types not named here pass through as they are.
    const auto sqliteValue = [](const QVariant &value) -> QVariant {
        if (value.metaType() == QMetaType::fromType<jetfile::ApartMemo>())
            return value.value<jetfile::ApartMemo>().text;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (value.typeId() == QMetaType::Float)
            return double(value.toFloat());
        return value;
    };
    for (const jetfile::Table &table : tables) {
        const QStringList kept = db.columnNames(table.name);
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            QStringList names;
            QStringList markers;
            QVariantMap params;
            for (qsizetype c = 0; c < table.columns.size(); ++c) {
                // With olderRows 2 and olderColumns 3, rows 0 and 1 leave out columns 3 and on, so
                // the INSERT never names them.
                if (!kept.contains(table.columns.at(c).name) || (r < table.olderRows && c >= table.olderColumns))
                    continue;
                names << kivo::quoteIdentifier(table.columns.at(c).name);
                // Markers carry the column's index, so a column left out only leaves a gap:
                // without column 1 they run ?v0, ?v2 and still match the keys of params.
                markers << QStringLiteral("?v%1").arg(c);
                params.insert(QStringLiteral("v%1").arg(c), sqliteValue(table.rows.at(r).value(c)));
            }
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(kivo::quoteIdentifier(table.name), names.join(u','), markers.join(u',')),
                       params);
        }
    }
}

QList<QVariantMap> tableRows(const QString &path, const QString &table)
{
    kivo::Connection db;
    db.openFile(path);
    kivo::Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM %1").arg(kivo::quoteIdentifier(table)), kivo::LockType::ReadOnly);
    QList<QVariantMap> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (const QString &name : rs.fieldNames())
            row.insert(name, rs.field(name));
        rows << row;
    }
    return rows;
}

QList<jetfile::Table> oldJetTables()
{
    using jetfile::Type;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sqlite"));
    createOldSqliteDatabase(path);
    kivo::Connection db;
    db.openFile(path);
    QList<jetfile::Table> tables;
    for (const QString &name : db.tableNames()) {
        jetfile::Table table{name, {}, {}};
        for (const QString &column : db.columnNames(name)) {
            Type type = Type::Text;
            // The first branch that fits decides, and a name that fits none stays Text. The last
            // branch finds the flags of People by their companions: SegmentsJunior is an Integer
            // because SegmentsJunior_Date stands beside it.
            if (column == u"ID" || column == u"Pupil ID")
                type = Type::LongInteger;
            else if (column.endsWith(u"_Date"))
                type = Type::DateTime;
            else if (column.endsWith(u"_AgeM"))
                type = Type::Single;
            else if (column.endsWith(u"time taken") || column == u"TestOverallTime")
                type = Type::Double;
            else if (column == u"Comment")
                type = Type::Memo;
            else if (column.endsWith(u"Count") || column == u"TestCode" || column == u"ExportFlag"
                     || (name == u"People" && db.columnNames(name).contains(column + QStringLiteral("_Date"))))
                type = Type::Integer;
            table.columns << jetfile::Column{column, type, 50};
        }
        tables << table;
    }
    return tables;
}

QList<QByteArray> statOf(pid_t pid)
{
    // The name may hold anything, so the fields count from its last ")".
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray stat = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The 2 skips the bracket and the space after it: "12 (a) b) S 1 ..." gives "S", "1" and so
    // on.
    return stat.isEmpty() ? QList<QByteArray>() : stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

QList<pid_t> childrenOf(qint64 parent)
{
    QList<pid_t> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        // A process that ended since the listing gives no fields; value(1) is then empty and reads
        // as 0, which matches no real parent's id.
        if (isPid && statOf(pid).value(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

} // namespace legacyfixtures
