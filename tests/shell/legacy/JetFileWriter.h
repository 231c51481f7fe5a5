#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Writes small Jet 4 (and Jet 3) database files for the tests: the catalog and the given tables with their
// rows, no indexes. Jet files cannot be made on Linux with Debian's tools, so the tests make
// their own, laid out as the engine lays them out, and read them back through mdbtools.
namespace jetfile {

enum class Type : quint8 {
    YesNo = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    LongInteger = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0a,
    Memo = 0x0c,
};

struct Column
{
    QString name;
    Type type;
    int length = 50; // Text: the most characters it holds
};

struct Table
{
    QString name;
    QList<Column> columns;
    // One value a column; a null QVariant is Null. Date/Time takes a QDateTime, a QDate or a
    // double (days since 30/12/1899); Yes/No takes a bool.
    QList<QVariantList> rows;
};

QByteArray jet4File(const QList<Table> &tables);
// A Jet 3 file whose texts are kept in the code page given (1252, 1251, ...); rows stay under
// 256 bytes.
QByteArray jet3File(const QList<Table> &tables, int codePage);
// The file made by jet4File or jet3File, damaged: the usage map of the table at `index` (in the
// order the tables were given) points at a row that the maps' page does not hold, so the map
// that a reader finds for the table has no bytes.
QByteArray withLostUsageMap(QByteArray file, int index);

bool writeFile(const QString &path, const QByteArray &bytes);

// Writes the file; false when it cannot.
bool writeJet4File(const QString &path, const QList<Table> &tables);

} // namespace jetfile
