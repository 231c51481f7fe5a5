#include "shell/legacy/JetLayout.h"

#include <QSet>

#include <algorithm>

namespace kivo::legacy::jet {

namespace {

// Jet's column types (the first byte of a column's entry).
enum Type {
    YesNo = 0x01, Byte, Integer, LongInteger, Currency, Single, Double, DateTime, Binary, Text, Ole, Memo,
    ReplicationId = 0x0f, Decimal = 0x10,
};

constexpr int MemoHeader = 12; // a memo's length and flags, its pointer, and four bytes more

int get16(const unsigned char *bytes, int at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

quint32 get32(const unsigned char *bytes, int at)
{
    return quint32(bytes[at]) | (quint32(bytes[at + 1]) << 8) | (quint32(bytes[at + 2]) << 16)
        | (quint32(bytes[at + 3]) << 24);
}

bool knownType(int type)
{
    return (type >= YesNo && type <= Memo) || type == ReplicationId || type == Decimal;
}

// The bytes a fixed column of the type takes; 0 for a type of no set size.
int sizeOfType(int type)
{
    switch (type) {
    case Byte: return 1;
    case Integer: return 2;
    case LongInteger:
    case Single: return 4;
    case Currency:
    case Double:
    case DateTime: return 8;
    case ReplicationId: return 16;
    case Decimal: return 17;
    default: return 0;
    }
}

// Jet names hold no control characters, no . ! ` [ or ], and start with no space.
bool readableName(const QString &name)
{
    static const QString forbidden = QStringLiteral(".!`[]");
    return !name.isEmpty() && !name.startsWith(u' ') && std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::ReplacementCharacter || forbidden.contains(c);
    });
}

// A memo kept in its row, or outside it in one part or a chain of parts on pages of memos, each
// part of a chain starting with the next one's pointer: each pointer must lead to a row that a
// page of memos holds, and the parts together must hold the memo's length. `bytes`, when given,
// gets the memo's bytes.
QString memoFault(const TableShape &table, const ColumnEntry &column, const unsigned char *value, int length,
                  const PageReader &pages, QByteArray *bytes)
{
    // What a fault's message says first.
    const auto inColumn = [&] { return QStringLiteral("has a memo in its column %1").arg(column.name); };
    if (length < MemoHeader)
        return QStringLiteral("%1 of %2 bytes, too short for a memo").arg(inColumn(), QString::number(length));
    const quint32 head = get32(value, 0);
    const int memoLength = int(head & 0x3fffffff);
    if (head & 0x80000000u) { // kept in the row itself
        if (length - MemoHeader != memoLength) {
            return QStringLiteral("%1 of %2 bytes that holds %3").arg(inColumn(), QString::number(memoLength),
                                                                       QString::number(length - MemoHeader));
        }
        if (bytes)
            *bytes = QByteArray(reinterpret_cast<const char *>(value) + MemoHeader, memoLength);
        return {};
    }
    const bool onePart = head & 0x40000000u;
    if (!onePart && (head & 0xff000000u) != 0)
        return QStringLiteral("%1 kept in a way Jet does not know").arg(inColumn());
    QByteArray joined;
    QSet<quint32> seen;
    quint32 pointer = get32(value, 4);
    for (int part = 1;; ++part) {
        const quint32 pageNumber = pointer >> 8;
        const int rowNumber = int(pointer & 0xff);
        // Where the part lies, for the message of a fault.
        const auto at = [&] {
            const QString where = QStringLiteral("leads to row %1 of page %2")
                                      .arg(QString::number(rowNumber), QString::number(pageNumber));
            return part == 1 ? QStringLiteral("%1 whose pointer %2").arg(inColumn(), where)
                             : QStringLiteral("%1 whose pointer to its part %2 %3")
                                   .arg(inColumn(), QString::number(part), where);
        };
        const QByteArray page = pages(pageNumber);
        if (page.size() != table.pageSize)
            return QStringLiteral("%1, past the end of the file").arg(at());
        const auto *pageBytes = reinterpret_cast<const unsigned char *>(page.constData());
        // A page of memos is a data page; Jet 4 marks it "LVAL" where a data page names its table.
        if (pageBytes[0] != 0x01 || (!table.jet3 && page.mid(4, 4) != "LVAL"))
            return QStringLiteral("%1, a page that holds no memo").arg(at());
        const int rowCountAt = table.jet3 ? 8 : 12;
        if (rowNumber >= get16(pageBytes, rowCountAt))
            return QStringLiteral("%1, a row that the page does not hold").arg(at());
        const int start = get16(pageBytes, rowCountAt + 2 + 2 * rowNumber) & 0x1fff;
        const int end = rowNumber == 0 ? table.pageSize : get16(pageBytes, rowCountAt + 2 * rowNumber) & 0x1fff;
        const int partLength = end - start;
        if (start < rowCountAt + 2 || partLength < 0 || end > table.pageSize)
            return QStringLiteral("%1, a row that the page does not hold").arg(at());
        if (seen.contains(pointer))
            return QStringLiteral("%1, a part that comes before it").arg(at());
        seen.insert(pointer);
        // One part holds the whole memo; each part of a chain holds the next one's pointer and some of it.
        if (onePart) {
            if (partLength != memoLength) {
                return QStringLiteral("%1, of %2 bytes, for a memo of %3")
                    .arg(at(), QString::number(partLength), QString::number(memoLength));
            }
            if (bytes)
                *bytes = page.mid(start, partLength);
            return {};
        }
        if (partLength <= 4) {
            return QStringLiteral("%1, of %2 bytes, which hold none of the memo")
                .arg(at(), QString::number(partLength));
        }
        if (joined.size() + partLength - 4 > memoLength) {
            return QStringLiteral("%1, whose bytes run past the memo's %2")
                .arg(at(), QString::number(memoLength));
        }
        joined += page.mid(start + 4, partLength - 4);
        pointer = get32(pageBytes, start);
        if (pointer != 0)
            continue;
        if (joined.size() != memoLength) {
            return QStringLiteral("%1 of %2 bytes, whose %3 parts hold %4")
                .arg(inColumn(), QString::number(memoLength), QString::number(part), QString::number(joined.size()));
        }
        if (bytes)
            *bytes = joined;
        return {};
    }
}

} // namespace

QString definitionFault(const TableShape &table)
{
    const int count = int(table.columns.size());
    if (count > table.mostColumns) {
        return QStringLiteral("it has %1 columns, where its rows can hold %2")
            .arg(QString::number(count), QString::number(table.mostColumns));
    }
    std::vector<const ColumnEntry *> byNumber(size_t(table.mostColumns), nullptr);
    std::vector<const ColumnEntry *> bySlot(size_t(qMax(table.varSlots, 0)), nullptr);
    // A column's number, among all the table's columns or among its variable ones, lies within
    // their count and is no other column's.
    const auto takeNumber = [](std::vector<const ColumnEntry *> &taken, int number, const ColumnEntry &column,
                               const QString &which) -> QString {
        if (number < 0 || number >= int(taken.size())) {
            return QStringLiteral("its column %1 has the %2 %3, past the table's %4")
                .arg(column.name, which, QString::number(number), QString::number(taken.size()));
        }
        if (const ColumnEntry *other = taken[size_t(number)]) {
            return QStringLiteral("its columns %1 and %2 have the same %3, %4")
                .arg(other->name, column.name, which, QString::number(number));
        }
        taken[size_t(number)] = &column;
        return {};
    };
    QSet<QString> names;
    std::vector<const ColumnEntry *> fixed;
    for (const ColumnEntry &column : table.columns) {
        if (!readableName(column.name) || names.contains(column.name.toCaseFolded()))
            return QStringLiteral("its column names cannot be read");
        names.insert(column.name.toCaseFolded());
        const QString named = QStringLiteral("its column %1").arg(column.name);
        if (!knownType(column.type))
            return QStringLiteral("%1 has a type that Jet does not know (%2)").arg(named, QString::number(column.type));
        const bool fixedType = column.type != Text && column.type != Memo && column.type != Ole && column.type != Binary;
        if (column.type != Binary && column.fixed != fixedType) {
            return QStringLiteral("%1 is kept as a %2 column, which its type is not")
                .arg(named, column.fixed ? QStringLiteral("fixed") : QStringLiteral("variable"));
        }
        if (fixedType && column.type != YesNo && column.size != sizeOfType(column.type)) {
            return QStringLiteral("%1 takes %2 bytes, where its type takes %3")
                .arg(named, QString::number(column.size), QString::number(sizeOfType(column.type)));
        }
        QString fault = takeNumber(byNumber, column.number, column, QStringLiteral("number"));
        if (!fault.isEmpty())
            return fault;
        if (column.fixed) {
            fixed.push_back(&column);
            continue;
        }
        fault = takeNumber(bySlot, column.varNumber, column, QStringLiteral("variable column number"));
        if (!fault.isEmpty())
            return fault;
    }
    std::sort(fixed.begin(), fixed.end(),
              [](const ColumnEntry *a, const ColumnEntry *b) { return a->fixedOffset < b->fixedOffset; });
    int end = 0;
    for (const ColumnEntry *column : fixed) {
        if (column->size == 0)
            continue;
        if (column->fixedOffset < end) {
            return QStringLiteral("its column %1 starts at byte %2, inside the column before it")
                .arg(column->name, QString::number(column->fixedOffset));
        }
        end = column->fixedOffset + column->size;
    }
    return {};
}

QString definitionBytesFault(const QByteArray &definition, bool jet3)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(definition.constData());
    const qint64 size = definition.size();
    const int columnsAt = jet3 ? 25 : 45;
    if (size < (jet3 ? 43 : 63))
        return QStringLiteral("its bytes end before its counts");
    const qint64 columns = get16(bytes, columnsAt);
    const qint64 indexes = get32(bytes, columnsAt + 2);
    const qint64 realIndexes = get32(bytes, columnsAt + 6);
    qint64 at = (jet3 ? 43 : 63) + realIndexes * (jet3 ? 8 : 12) + columns * (jet3 ? 18 : 25);
    const auto names = [&](qint64 count) {
        for (qint64 i = 0; i < count && at < size; ++i)
            at += jet3 ? 1 + bytes[at] : (at + 1 < size ? 2 + get16(bytes, int(at)) : size);
    };
    names(columns);
    at += realIndexes * (jet3 ? 39 : 52) + indexes * (jet3 ? 20 : 28);
    names(indexes);
    if (at > size) {
        return QStringLiteral("its columns and indexes take %1 bytes, more than its %2")
            .arg(QString::number(at), QString::number(size));
    }
    return {};
}

QString rowFault(const TableShape &table, const unsigned char *row, int length, const PageReader &pages,
                 std::vector<ColumnInRow> &columns)
{
    const int countSize = table.jet3 ? 1 : 2;
    if (length < countSize + 1)
        return QStringLiteral("is too short to hold a column");
    const int held = table.jet3 ? row[0] : get16(row, 0);
    const int mask = (held + 7) / 8;
    const QString tooShort = QStringLiteral("is too short for the %1 columns it says it holds").arg(held);
    // The offsets of the variable columns, the last one where their data ends, and where the
    // offsets themselves start.
    int varHeld = 0;
    std::vector<int> offsets;
    int tableStart = length - mask;
    if (table.varSlots > 0) {
        if (table.jet3) {
            if (length < countSize + mask + 1)
                return tooShort;
            varHeld = row[length - mask - 1];
            // A Jet 3 offset is one byte: the bytes between the offsets and the count say at
            // which column each further 256 bytes begin (the last may be a dummy, as libmdb reads it).
            int jumps = (length - 1) / 256;
            const int first = length - mask - jumps - 2;
            if ((first - varHeld) / 256 < jumps)
                --jumps;
            tableStart = first - varHeld;
            if (tableStart < countSize)
                return tooShort;
            int used = 0;
            for (int i = 0; i <= varHeld; ++i) {
                while (used < jumps && i == row[length - mask - 2 - used])
                    ++used;
                offsets.push_back(row[first - i] + 256 * used);
            }
        } else {
            if (length < countSize + mask + 2)
                return tooShort;
            varHeld = get16(row, length - mask - 2);
            tableStart = length - mask - 4 - 2 * varHeld;
            if (tableStart < countSize)
                return tooShort;
            for (int i = 0; i <= varHeld; ++i)
                offsets.push_back(get16(row, length - mask - 4 - 2 * i));
        }
        if (varHeld > held) {
            return QStringLiteral("says it holds %1 variable columns of its %2 columns")
                .arg(QString::number(varHeld), QString::number(held));
        }
        if (offsets.front() < countSize || !std::is_sorted(offsets.cbegin(), offsets.cend()))
            return QStringLiteral("has offsets of its variable columns that do not rise within its bytes");
        const int dataEnd = offsets.back();
        if (dataEnd != tableStart) {
            return QStringLiteral("ends its variable columns at byte %1, not where its data ends (byte %2)")
                .arg(QString::number(dataEnd), QString::number(tableStart));
        }
    } else if (tableStart < countSize) {
        return tooShort;
    }
    const int fixedEnd = table.varSlots > 0 ? offsets.front() : tableStart;

    // The row holds the columns whose numbers come before its count, the variable ones in the
    // slots it has; a fixed one lies where the definition puts it, whatever the row held of
    // columns dropped since.
    int fixedNeeded = 0;
    int varFound = 0;
    columns.assign(table.columns.size(), {});
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnEntry &column = table.columns[i];
        ColumnInRow &in = columns[i];
        in.held = column.number < held;
        if (!column.fixed && (column.varNumber < varHeld) != in.held) {
            return in.held ? QStringLiteral("leaves out its column %1 of its %2 columns")
                                 .arg(column.name, QString::number(held))
                           : QStringLiteral("holds its column %1 of those added after its %2 columns")
                                 .arg(column.name, QString::number(held));
        }
        if (!in.held)
            continue;
        in.isNull = !(row[length - mask + column.number / 8] & (1 << (column.number % 8)));
        if (column.fixed) {
            in.start = countSize + column.fixedOffset;
            in.size = column.size;
            fixedNeeded = qMax(fixedNeeded, column.fixedOffset + column.size);
            if (in.start + in.size > fixedEnd)
                return QStringLiteral("has its column %1 outside its bytes").arg(column.name);
            continue;
        }
        ++varFound;
        in.start = offsets[size_t(column.varNumber)];
        in.size = offsets[size_t(column.varNumber) + 1] - in.start;
    }
    // Then what each variable column holds: nothing when Null, a text or memo as Jet keeps it.
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnEntry &column = table.columns[i];
        ColumnInRow &in = columns[i];
        if (column.fixed || !in.held)
            continue;
        if (in.isNull && in.size > 0) {
            return QStringLiteral("marks its column %1 as Null, yet holds %2 bytes for it")
                .arg(column.name, QString::number(in.size));
        }
        const unsigned char *value = row + in.start;
        // Jet 4 keeps a text as UCS-2, two bytes a character, unless it starts with FF FE (one byte
        // a character); no text is longer than its column allows.
        const bool compressed = in.size >= 2 && value[0] == 0xff && value[1] == 0xfe;
        if (column.type == Text && ((!table.jet3 && !compressed && in.size % 2 != 0)
                                    || (column.size > 0 && in.size > column.size + (table.jet3 ? 0 : 2)))) {
            return QStringLiteral("has %1 bytes in its column %2, which are no text of it")
                .arg(QString::number(in.size), column.name);
        }
        if (!in.isNull && in.size > 0 && (column.type == Memo || column.type == Ole)) {
            const QString fault = memoFault(table, column, value, in.size, pages,
                                            column.type == Memo ? &in.memo : nullptr);
            if (!fault.isEmpty())
                return fault;
        }
    }
    // Without dropped columns, the row's fixed bytes and its slots are exactly those of the
    // columns it holds.
    const auto varColumns = std::count_if(table.columns.cbegin(), table.columns.cend(),
                                          [](const ColumnEntry &c) { return !c.fixed; });
    const bool noneDropped = int(table.columns.size()) == table.mostColumns && table.varSlots == int(varColumns);
    if (noneDropped && (fixedEnd - countSize != fixedNeeded || varHeld != varFound)) {
        return QStringLiteral("has %1 bytes of fixed columns and %2 variable ones, where its %3 columns take %4 and %5")
            .arg(QString::number(fixedEnd - countSize), QString::number(varHeld), QString::number(held),
                 QString::number(fixedNeeded), QString::number(varFound));
    }
    return {};
}

} // namespace kivo::legacy::jet
