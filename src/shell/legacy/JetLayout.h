#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The layout of a Jet 3 or Jet 4 table definition and of its rows, checked against their own
// bytes. libmdb reads what the bytes say without asking whether they agree: a row whose column
// count, null mask or offsets were damaged reads as other values, a memo pointer that leads
// nowhere as an empty text. What Jet itself keeps consistent is checked here, so that such a
// file is refused rather than read into other data. A changed byte inside a value cannot be
// told from real data and is not looked for.
namespace kivo::legacy::jet {

// One column as its entry in the table definition states it.
struct ColumnEntry
{
    QString name;
    int type = 0;
    int number = 0;      // its bit in a row's null mask; deleted columns keep theirs
    int varNumber = 0;   // a variable column's slot in a row's offsets; deleted columns keep theirs
    int fixedOffset = 0; // where a fixed column starts after the row's column count
    int size = 0;
    bool fixed = false;
};

struct TableShape
{
    bool jet3 = false;
    int pageSize = 4096;
    int mostColumns = 0; // the columns a row can hold, deleted ones included
    int varSlots = 0;    // the variable columns' slots, deleted ones included
    std::vector<ColumnEntry> columns; // in the order libmdb lays a row's columns out
};

// Why the definition's column entries contradict each other; empty when they agree.
QString definitionFault(const TableShape &table);

// Why a definition's bytes (its first page whole, then each further page after its 8-byte
// header) cannot hold its parts: the entries, names and indexes that its counts call for must
// end within them. Empty when they do.
QString definitionBytesFault(const QByteArray &definition, bool jet3);

// A page of the file; empty past its end.
using PageReader = std::function<QByteArray(quint32 page)>;

// One column of the table as a row holds it.
struct ColumnInRow
{
    // Whether the row was written with the column: a row holds the columns numbered below its
    // own column count, so a row written before a column was added holds fewer than its table
    // has, and one written before a column was dropped keeps that column's bytes unread.
    bool held = false;
    bool isNull = true;   // not held, or its bit in the null mask clear (No for a Yes/No column)
    int start = 0;        // where its bytes start in the row
    int size = 0;
    QByteArray memo;      // a Memo's bytes, its parts joined wherever the file keeps them
};

// Why a row's column count, null mask, offsets or memo pointers disagree with its bytes; empty
// when they agree, with `columns` saying, for each column of the table, what the row holds of it.
QString rowFault(const TableShape &table, const unsigned char *row, int length, const PageReader &pages,
                 std::vector<ColumnInRow> &columns);

} // namespace kivo::legacy::jet
