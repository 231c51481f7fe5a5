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
    Ole = 0x0b,
    Memo = 0x0c,
};

// A Memo value kept apart from its row in a chain of 4,000 parts of a byte or two that every such
// value of the file shares: each row that holds one takes a reader 4,000 reads of a page, so that
// a file of some thousand such rows takes a long time to read.
struct ManyPartsMemo
{
};

// A Memo value kept apart from its row on pages of memos of its own: in one part, or in a chain
// of `parts` parts of near one size.
struct ApartMemo
{
    QString text;
    int parts = 1;
};

struct Column
{
    QString name;
    Type type;
    int length = 50; // Text: the most characters it holds
};

// A column dropped from a table after its first `rows` rows were written: it stood before the
// column now at `at`, and those rows keep its bytes, holding `value`, until the file is compacted.
struct DroppedColumn
{
    Column column;
    int at = 0;
    int rows = 0;
    QVariant value;
};

struct Table
{
    QString name;
    QList<Column> columns;
    // One value a column; a null QVariant is Null. Date/Time takes a QDateTime, a QDate or a
    // double (days since 30/12/1899); Yes/No takes a bool; OLE Object takes bytes; Memo also
    // takes a ManyPartsMemo or an ApartMemo.
    QList<QVariantList> rows;
    // The first `olderRows` rows were written when the table had only its first `olderColumns`
    // columns (and those dropped since), the others having been added at the end since: those
    // rows hold no more.
    int olderRows = 0;
    int olderColumns = 0;
    // The table's properties as the catalog keeps them (a "KKD" block); empty for none.
    QByteArray properties = {};
    QList<DroppedColumn> dropped = {};
};

QByteArray jet4File(const QList<Table> &tables);
// A Jet 3 file whose texts are kept in the code page given (1252, 1251, ...).
QByteArray jet3File(const QList<Table> &tables, int codePage);
// The file made by jet4File or jet3File, damaged: the usage map of the table at `index` (in the
// order the tables were given) points at a row that the maps' page does not hold, so the map
// that a reader finds for the table has no bytes.
QByteArray withLostUsageMap(QByteArray file, int index);

// The data pages that hold the rows of the table at `index` (in the order the tables were given)
// in a file made by jet4File or jet3File, in file order.
QList<int> dataPages(const QByteArray &file, int index);
// How many rows a data page holds.
int rowsOnPage(const QByteArray &file, int page);
// Where a row of a data page lies in the file, and its length.
struct Place
{
    int at = 0;
    int length = 0;
};
Place rowOf(const QByteArray &file, int page, int row);
// Where the entry of a column (by its position in the table) lies in the definition of the
// table at `index`; the entries lie on the definition's first page.
Place columnEntryOf(const QByteArray &file, int index, int column);
// The pages of the definition of the table at `index`, its first page first.
QList<int> definitionPages(const QByteArray &file, int index);

// A table's properties (Table::properties) that send a reader's parser of them round without end:
// at each round it keeps a new empty set of properties, or only warns of a record it does not know.
QByteArray endlessProperties(bool keepingEach);

bool writeFile(const QString &path, const QByteArray &bytes);

// Writes the file; false when it cannot.
bool writeJet4File(const QString &path, const QList<Table> &tables);

} // namespace jetfile

Q_DECLARE_METATYPE(jetfile::ManyPartsMemo)
Q_DECLARE_METATYPE(jetfile::ApartMemo)
