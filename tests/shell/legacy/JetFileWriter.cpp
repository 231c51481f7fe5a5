#include "JetFileWriter.h"

#include <QDateTime>
#include <QFile>

#include <iconv.h>

#include <algorithm>
#include <cstring>

namespace jetfile {

namespace {

// What differs between the two versions: page size, data page header, the sizes of counts and
// offsets in a row and of a column's entry in a definition, and how text is kept.
struct Format
{
    bool jet3 = false;
    int codePage = 1252;

    int pageSize() const { return jet3 ? 2048 : 4096; }
    int rowCountAt() const { return jet3 ? 8 : 12; }
    int dataHeader() const { return rowCountAt() + 2; } // row offsets follow the row count
    int usageMapBytes() const { return jet3 ? 128 : 64; } // an inline usage map: a bit a page
};

void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

template<typename T>
QByteArray bytesOf(T value)
{
    QByteArray b(sizeof(T), '\0');
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

bool isFixed(Type type)
{
    return type != Type::Text && type != Type::Memo && type != Type::Ole;
}

bool isManyPartsMemo(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<ManyPartsMemo>();
}

// An ApartMemo once its pages are made: where its first part lies, how long it is, and whether
// it is kept in a chain of parts.
struct PlacedMemo
{
    quint32 pointer = 0;
    int length = 0;
    bool chained = false;
};

int fixedSize(Type type)
{
    switch (type) {
    case Type::YesNo: return 0; // kept in the null mask
    case Type::Byte: return 1;
    case Type::Integer: return 2;
    case Type::LongInteger:
    case Type::Single: return 4;
    case Type::Currency:
    case Type::Double:
    case Type::DateTime: return 8;
    default: return 0;
    }
}

// Jet 4 text: "compressed" (FF FE, then one byte a character) when every character fits in a
// byte, else UCS-2 little-endian.
QByteArray textBytes(const QString &text)
{
    bool narrow = true;
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0xff)
            narrow = false;
    }
    QByteArray b;
    if (narrow && !text.isEmpty()) {
        b.append(char(0xff)).append(char(0xfe));
        for (QChar c : text)
            b.append(char(c.unicode()));
        return b;
    }
    for (QChar c : text)
        b.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return b;
}

// Jet 3 text: the bytes of the file's code page.
QByteArray codePageBytes(const QString &text, int codePage)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(QByteArray("CP" + QByteArray::number(codePage)).constData(), "UTF-8");
    if (cd == iconv_t(-1))
        qFatal("no iconv for code page %d", codePage);
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(cd, &in, &inLeft, &to, &outLeft) == size_t(-1))
        qFatal("text not in code page %d", codePage);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray textFor(const Format &format, const QString &text)
{
    return format.jet3 ? codePageBytes(text, format.codePage) : textBytes(text);
}

QByteArray ucs2(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        b.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return b;
}

double jetDate(const QVariant &value)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    if (value.typeId() == QMetaType::QDate)
        return double(epoch.date().daysTo(value.toDate()));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        return double(epoch.date().daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return value.toDouble();
}

QByteArray fixedBytes(Type type, const QVariant &value)
{
    switch (type) {
    case Type::Byte: return bytesOf<quint8>(quint8(value.toUInt()));
    case Type::Integer: return bytesOf<qint16>(qint16(value.toInt()));
    case Type::LongInteger: return bytesOf<qint32>(qint32(value.toLongLong()));
    case Type::Currency: return bytesOf<qint64>(qint64(qRound64(value.toDouble() * 10000.0)));
    case Type::Single: return bytesOf<float>(value.toFloat());
    case Type::Double: return bytesOf<double>(value.toDouble());
    case Type::DateTime: return bytesOf<double>(jetDate(value));
    default: return {};
    }
}

// A table's layout over every column it ever had, in the order they were made: its columns now
// with the dropped ones in their places, those added later last. A column's number is its place
// in that order; a fixed one sits after every fixed one before it, a variable one takes the next
// slot. Jet renumbers nothing until the file is compacted.
struct Layout
{
    QList<Column> columns;
    QList<int> current; // each one's index among the table's columns now; -1 for a dropped one
    QList<int> dropped; // a dropped one's index among the table's dropped columns; -1 for the others
    QList<int> fixedOffset;
    QList<int> varNumber;
    int varCount = 0;
    int olderCount = 0; // the columns that the table had when its older rows were written

    explicit Layout(const Table &table)
    {
        const int added = table.olderRows > 0 ? table.olderColumns : int(table.columns.size());
        for (int i = 0; i <= table.columns.size(); ++i) {
            for (int d = 0; d < table.dropped.size(); ++d) {
                if (table.dropped.at(d).at == i)
                    add(table.dropped.at(d).column, -1, d);
            }
            if (i == added)
                olderCount = int(columns.size());
            if (i < table.columns.size())
                add(table.columns.at(i), i, -1);
        }
    }

    int indexOf(int currentIndex) const { return int(current.indexOf(currentIndex)); }

private:
    void add(const Column &column, int currentIndex, int droppedIndex)
    {
        int fixedEnd = 0;
        for (int i = 0; i < columns.size(); ++i) {
            if (isFixed(columns.at(i).type))
                fixedEnd = qMax(fixedEnd, fixedOffset.at(i) + fixedSize(columns.at(i).type));
        }
        columns << column;
        current << currentIndex;
        dropped << droppedIndex;
        fixedOffset << (isFixed(column.type) ? fixedEnd : 0);
        varNumber << (isFixed(column.type) ? 0 : varCount);
        if (!isFixed(column.type))
            ++varCount;
    }
};

// Jet 3 keeps each offset in one byte: the jump table that follows them names, for each further
// 256 bytes of the row's data, the first offset (the end of the data counting last) past them,
// and may end with a dummy byte, as the row's length decides. Returns the bytes from the end of
// the data to the column count.
QByteArray jet3Tail(int dataEnd, const QList<int> &varOffsets, int maskSize)
{
    QList<int> offsets = varOffsets;
    offsets << dataEnd;
    const int jumps = dataEnd >> 8;
    const int withoutJumps = dataEnd + int(offsets.size()) + 1 + maskSize;
    const int tableSize = (withoutJumps + jumps - 1) / 256 == jumps ? jumps : jumps + 1;
    if ((withoutJumps + tableSize - 1) / 256 != tableSize)
        qFatal("a Jet 3 row of %d bytes has no jump table", withoutJumps + tableSize);
    QByteArray tail;
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        tail.append(char(offsets.at(i) & 0xff));
    if (tableSize > jumps)
        tail.append(char(0xff)); // the dummy
    for (int k = jumps; k >= 1; --k) {
        int first = 0;
        while (offsets.at(first) < 256 * k)
            ++first;
        tail.append(char(first));
    }
    tail.append(char(varOffsets.size()));
    return tail;
}

// One row that knows the first `known` columns of the layout, with a value for each (a column
// that the row does not hold is Null): column count, fixed values, variable values, end of
// data, the variable values' offsets (last first), their count and the null mask.
QByteArray rowBytes(const Format &format, const Layout &layout, int known, const QVariantList &values)
{
    const int countSize = format.jet3 ? 1 : 2; // also the size of each offset
    const auto putCount = [&](QByteArray &b, int at, int v) {
        if (format.jet3)
            b[at] = char(v & 0xff);
        else
            put16(b, at, quint16(v));
    };
    int fixedLength = 0;
    for (int i = 0; i < known; ++i) {
        if (isFixed(layout.columns.at(i).type))
            fixedLength = qMax(fixedLength, layout.fixedOffset.at(i) + fixedSize(layout.columns.at(i).type));
    }
    QByteArray row(countSize + fixedLength, '\0');
    putCount(row, 0, known);
    QByteArray nullMask((known + 7) / 8, '\0');
    QList<int> varOffsets;
    for (int i = 0; i < known; ++i) {
        const Column &column = layout.columns.at(i);
        const QVariant value = values.value(i);
        bool present = !value.isNull();
        if (column.type == Type::YesNo)
            present = value.toBool();
        if (present)
            nullMask[i / 8] = char(nullMask.at(i / 8) | (1 << (i % 8)));
        if (isFixed(column.type)) {
            if (present && column.type != Type::YesNo) {
                const QByteArray bytes = fixedBytes(column.type, value);
                std::memcpy(row.data() + countSize + layout.fixedOffset.at(i), bytes.constData(), size_t(bytes.size()));
            }
            continue;
        }
        varOffsets << int(row.size());
        if (!present)
            continue;
        if (column.type == Type::Memo && value.metaType() == QMetaType::fromType<PlacedMemo>()) {
            const PlacedMemo placed = value.value<PlacedMemo>();
            QByteArray header(12, '\0');
            // One part on a page of memos, or a chain of parts whose first one is named here.
            put32(header, 0, quint32(placed.length) | (placed.chained ? 0u : 0x40000000u));
            put32(header, 4, placed.pointer);
            row.append(header);
            continue;
        }
        const QByteArray text = column.type == Type::Ole ? value.toByteArray() : textFor(format, value.toString());
        if (column.type == Type::Memo || column.type == Type::Ole) {
            QByteArray header(12, '\0');
            put32(header, 0, quint32(text.size()) | 0x80000000u); // kept in the row itself
            row.append(header);
        }
        row.append(text);
    }
    const int end = int(row.size());
    if (layout.varCount > 0 && format.jet3) {
        row.append(jet3Tail(end, varOffsets, int(nullMask.size())));
    } else if (layout.varCount > 0) {
        QByteArray tail(countSize, '\0');
        putCount(tail, 0, end);
        for (int i = int(varOffsets.size()) - 1; i >= 0; --i) {
            QByteArray offset(countSize, '\0');
            putCount(offset, 0, varOffsets.at(i));
            tail.append(offset);
        }
        QByteArray varCount(countSize, '\0');
        putCount(varCount, 0, int(varOffsets.size()));
        row.append(tail).append(varCount);
    }
    row.append(nullMask);
    return row;
}

// The table definition as one stream of bytes; pages beyond the first carry it on from byte 8.
QByteArray definition(const Format &format, const Table &table, bool system, int rowCount, quint32 usageMap)
{
    const Layout layout(table);
    // Where the counts sit after the 8-byte page header: Jet 4 has 20 more bytes before them.
    const int shift = format.jet3 ? 0 : 20;
    QByteArray d(43 + shift, '\0');
    d[0] = 0x02;
    d[1] = 0x01;
    if (format.jet3) {
        d[2] = 'V';
        d[3] = 'C';
    }
    put32(d, 12, quint32(rowCount));
    if (!format.jet3)
        put32(d, 16, quint32(rowCount));
    d[20 + shift] = char(system ? 0x53 : 0x4e);
    put16(d, 21 + shift, quint16(layout.columns.size())); // the columns a row can hold, dropped ones included
    put16(d, 23 + shift, quint16(layout.varCount));
    put16(d, 25 + shift, quint16(table.columns.size()));
    put32(d, 35 + shift, usageMap);
    put32(d, 39 + shift, usageMap);
    for (int i = 0; i < table.columns.size(); ++i) {
        const Column &column = table.columns.at(i);
        const int number = layout.indexOf(i);
        const bool text = column.type == Type::Text || column.type == Type::Memo;
        int length = fixedSize(column.type);
        if (column.type == Type::Text)
            length = format.jet3 ? column.length : column.length * 2;
        if (column.type == Type::Memo || column.type == Type::Ole)
            length = 0;
        const quint8 flags = (isFixed(column.type) ? 0x01 : 0x00) | 0x02;
        QByteArray entry(format.jet3 ? 18 : 25, '\0');
        entry[0] = char(column.type);
        if (format.jet3) {
            put16(entry, 1, quint16(number));
            put16(entry, 3, quint16(layout.varNumber.at(number)));
            put16(entry, 5, quint16(i));
            if (text) {
                put16(entry, 7, 0x409); // general sort order
                put16(entry, 9, quint16(format.codePage));
            }
            entry[13] = char(flags);
            put16(entry, 14, quint16(layout.fixedOffset.at(number)));
            put16(entry, 16, quint16(length));
        } else {
            put16(entry, 5, quint16(number));
            put16(entry, 7, quint16(layout.varNumber.at(number)));
            put16(entry, 9, quint16(i));
            if (text)
                put16(entry, 11, 0x409); // general sort order
            entry[15] = char(flags);
            entry[16] = char(text ? 0x01 : 0x00);
            put16(entry, 21, quint16(layout.fixedOffset.at(number)));
            put16(entry, 23, quint16(length));
        }
        d.append(entry);
    }
    for (const Column &column : table.columns) {
        if (format.jet3) {
            const QByteArray name = codePageBytes(column.name, format.codePage);
            d.append(char(name.size())).append(name);
        } else {
            const QByteArray name = ucs2(column.name);
            QByteArray size(2, '\0');
            put16(size, 0, quint16(name.size()));
            d.append(size).append(name);
        }
    }
    put32(d, 8, quint32(d.size()));
    return d;
}

class Builder
{
public:
    explicit Builder(const Format &format) : m_format(format) {}

    int newPage(char type)
    {
        QByteArray page(m_format.pageSize(), '\0');
        page[0] = type;
        page[1] = 0x01;
        m_pages << page;
        return int(m_pages.size()) - 1;
    }
    QByteArray &page(int number) { return m_pages[number]; }
    int count() const { return int(m_pages.size()); }

    // Lays the definition over pages, starting at `first` (already made), chaining any more.
    void placeDefinition(int first, const QByteArray &stream)
    {
        int at = 0;
        int current = first;
        const int pageSize = m_format.pageSize();
        std::memcpy(page(current).data(), stream.constData(), size_t(qMin<qsizetype>(pageSize, stream.size())));
        at = pageSize;
        while (at < stream.size()) {
            const int next = newPage(0x02);
            put32(page(current), 4, quint32(next));
            const int piece = int(qMin<qsizetype>(pageSize - 8, stream.size() - at));
            std::memcpy(page(next).data() + 8, stream.constData() + at, size_t(piece));
            at += piece;
            current = next;
        }
    }

    // Puts rows on data pages owned by `tablePage`, filling each from its end; returns the pages.
    QList<int> placeRows(int tablePage, const QList<QByteArray> &rows)
    {
        QList<int> used;
        int current = -1;
        int count = 0;
        int start = m_format.pageSize();
        const int header = m_format.dataHeader();
        for (const QByteArray &row : rows) {
            const int free = start - (header + 2 * (count + 1));
            if (current < 0 || row.size() > free) {
                current = newPage(0x01);
                put32(page(current), 4, quint32(tablePage));
                used << current;
                count = 0;
                start = m_format.pageSize();
            }
            start -= int(row.size());
            std::memcpy(page(current).data() + start, row.constData(), size_t(row.size()));
            put16(page(current), header + 2 * count, quint16(start));
            ++count;
            put16(page(current), m_format.rowCountAt(), quint16(count));
            put16(page(current), 2, quint16(start - (header + 2 * count)));
        }
        return used;
    }

    QByteArray bytes() const
    {
        QByteArray all;
        for (const QByteArray &page : m_pages)
            all.append(page);
        return all;
    }

private:
    Format m_format;
    QList<QByteArray> m_pages;
};

// RC4, which masks part of the first page.
void rc4(const QByteArray &key, char *data, int length)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key.at(i % key.size()))) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
}

// A memo's bytes on pages of memos of their own: in one part, the one row of its page, or in a
// chain of `parts` parts of near one size, each after the pointer to the next (0 for the last),
// as many to a page as fit.
PlacedMemo placeMemo(Builder &b, const Format &format, const QByteArray &text, int parts)
{
    const auto memoPage = [&] {
        const int number = b.newPage(0x01);
        if (!format.jet3)
            std::memcpy(b.page(number).data() + 4, "LVAL", 4);
        return number;
    };
    const int pageSize = format.pageSize();
    const int header = format.dataHeader();
    if (parts <= 1) {
        const int number = memoPage();
        QByteArray &page = b.page(number);
        const int start = pageSize - int(text.size());
        std::memcpy(page.data() + start, text.constData(), size_t(text.size()));
        put16(page, header, quint16(start));
        put16(page, format.rowCountAt(), 1);
        return {quint32(number << 8), int(text.size()), false};
    }
    QList<quint32> pointers;
    QList<int> starts;
    int current = -1;
    int count = 0;
    int start = pageSize;
    qsizetype at = 0;
    for (int k = 0; k < parts; ++k) {
        const qsizetype size = (text.size() - at) / (parts - k);
        const int rowSize = 4 + int(size);
        if (rowSize > pageSize - header - 2)
            qFatal("a part of %d bytes does not fit a page", rowSize);
        // A pointer names a row of its page in one byte.
        if (current < 0 || count == 256 || rowSize > start - (header + 2 * (count + 1))) {
            current = memoPage();
            count = 0;
            start = pageSize;
        }
        start -= rowSize;
        QByteArray &page = b.page(current);
        std::memcpy(page.data() + start + 4, text.constData() + at, size_t(size));
        put16(page, header + 2 * count, quint16(start));
        put16(page, format.rowCountAt(), quint16(++count));
        pointers << quint32(current << 8 | (count - 1));
        starts << current * pageSize + start;
        at += size;
    }
    for (int k = 0; k + 1 < parts; ++k)
        put32(b.page(starts.at(k) / pageSize), starts.at(k) % pageSize, pointers.at(k + 1));
    return {pointers.first(), int(text.size()), true};
}

QByteArray jetFile(Format format, const QList<Table> &tables)
{
    Builder b(format);
    const int header = b.newPage(0x00);
    const int maps = b.newPage(0x01);
    const int catalogPage = b.newPage(0x02);
    Q_ASSERT(header == 0 && maps == 1 && catalogPage == 2);

    // The first page: the engine's name, its version (0 Jet 3, 1 Jet 4), and the masked block
    // with the code page, an empty database key and the general sort order.
    QByteArray &first = b.page(header);
    first[1] = 0x01;
    std::memcpy(first.data() + 4, "Standard Jet DB", 15);
    put32(first, 0x14, format.jet3 ? 0 : 1);
    put16(first, 0x3c, quint16(format.codePage));
    put32(first, 0x3e, 0);
    put16(first, format.jet3 ? 0x3a : 0x6e, 0x409);
    rc4(QByteArray("\xc7\xda\x39\x6b", 4), first.data() + 0x18, format.jet3 ? 126 : 128);

    // Usage maps, one row each on page 1: the catalog's first, then each table's.
    QList<QByteArray> mapRows;
    const auto mapPointer = [&](int index) { return quint32((maps << 8) | index); };

    QList<int> definitionPages;
    for (int i = 0; i < tables.size(); ++i)
        definitionPages << b.newPage(0x02);
    for (int i = 0; i < tables.size(); ++i) {
        b.placeDefinition(definitionPages.at(i),
                          definition(format, tables.at(i), false, int(tables.at(i).rows.size()), mapPointer(i + 1)));
    }

    const QList<Column> catalogColumns = {
        {QStringLiteral("Id"), Type::LongInteger},    {QStringLiteral("ParentId"), Type::LongInteger},
        {QStringLiteral("Name"), Type::Text, 128},    {QStringLiteral("Type"), Type::Integer},
        {QStringLiteral("Flags"), Type::LongInteger}, {QStringLiteral("LvProp"), Type::Ole},
    };
    const Table catalogShape{QStringLiteral("MSysObjects"), catalogColumns, {}};
    const Layout catalogLayout(catalogShape);
    const int catalogCount = int(catalogColumns.size());
    QList<QByteArray> catalogRows;
    catalogRows << rowBytes(format, catalogLayout, catalogCount,
                            {catalogPage, 0, QStringLiteral("MSysObjects"), 1, qint32(0x80000002u), {}});
    for (int i = 0; i < tables.size(); ++i) {
        const QByteArray &properties = tables.at(i).properties;
        catalogRows << rowBytes(format, catalogLayout, catalogCount,
                                {definitionPages.at(i), 0, tables.at(i).name, 1, 0,
                                 properties.isEmpty() ? QVariant() : QVariant(properties)});
    }
    b.placeDefinition(catalogPage, definition(format, catalogShape, true, int(catalogRows.size()), mapPointer(0)));

    PlacedMemo manyParts; // the chain that every ManyPartsMemo of the file shares
    QList<QList<int>> owned;
    owned << b.placeRows(catalogPage, catalogRows);
    for (int i = 0; i < tables.size(); ++i) {
        const Table &table = tables.at(i);
        const Layout layout(table);
        QList<QByteArray> rows;
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            QVariantList values = table.rows.at(r);
            for (QVariant &value : values) {
                if (value.metaType() == QMetaType::fromType<ApartMemo>()) {
                    const ApartMemo memo = value.value<ApartMemo>();
                    value = QVariant::fromValue(placeMemo(b, format, textFor(format, memo.text), memo.parts));
                } else if (isManyPartsMemo(value)) {
                    if (manyParts.length == 0)
                        manyParts = placeMemo(b, format, textFor(format, QString(4000, u'x')), 4000);
                    value = QVariant::fromValue(manyParts);
                }
            }
            // The row knows the columns the table had when it was written; a dropped one holds
            // its value in the rows written before it was dropped.
            const int known = r < table.olderRows ? layout.olderCount : int(layout.columns.size());
            QVariantList held;
            for (int m = 0; m < known; ++m) {
                const int dropped = layout.dropped.at(m);
                if (dropped < 0)
                    held << values.value(layout.current.at(m));
                else
                    held << (r < table.dropped.at(dropped).rows ? table.dropped.at(dropped).value : QVariant());
            }
            rows << rowBytes(format, layout, known, held);
        }
        owned << b.placeRows(definitionPages.at(i), rows);
    }
    const int bitmapBytes = qMax(format.usageMapBytes(), (b.count() + 7) / 8);
    for (const QList<int> &pages : owned) {
        QByteArray map(5 + bitmapBytes, '\0'); // type 0: the bitmap follows, from page 0
        for (int page : pages)
            map[5 + page / 8] = char(map.at(5 + page / 8) | (1 << (page % 8)));
        mapRows << map;
    }
    // The maps' page: rows from the end, as on any data page.
    QByteArray &mapPage = b.page(maps);
    int start = format.pageSize();
    for (int i = 0; i < mapRows.size(); ++i) {
        start -= int(mapRows.at(i).size());
        std::memcpy(mapPage.data() + start, mapRows.at(i).constData(), size_t(mapRows.at(i).size()));
        put16(mapPage, format.dataHeader() + 2 * i, quint16(start));
    }
    put16(mapPage, format.rowCountAt(), quint16(mapRows.size()));
    return b.bytes();
}

} // namespace

QByteArray jet4File(const QList<Table> &tables)
{
    return jetFile(Format{}, tables);
}

QByteArray jet3File(const QList<Table> &tables, int codePage)
{
    return jetFile(Format{true, codePage}, tables);
}

QByteArray withLostUsageMap(QByteArray file, int index)
{
    const Format format{file.at(0x14) == 0};
    // Each table's definition starts on its own page after the header, maps and catalog pages;
    // the pointer's low byte is the row on the maps' page.
    const int definitionPage = 3 + index;
    const int pointerAt = 35 + (format.jet3 ? 0 : 20);
    file[definitionPage * format.pageSize() + pointerAt] = char(0xff);
    return file;
}

QList<int> dataPages(const QByteArray &file, int index)
{
    const Format format{file.at(0x14) == 0};
    const int definitionPage = 3 + index;
    QList<int> pages;
    for (int page = 0; (page + 1) * format.pageSize() <= file.size(); ++page) {
        const char *bytes = file.constData() + page * format.pageSize();
        quint32 owner = 0;
        std::memcpy(&owner, bytes + 4, 4);
        if (bytes[0] == 0x01 && owner == quint32(definitionPage))
            pages << page;
    }
    return pages;
}

int rowsOnPage(const QByteArray &file, int page)
{
    const Format format{file.at(0x14) == 0};
    quint16 count = 0;
    std::memcpy(&count, file.constData() + page * format.pageSize() + format.rowCountAt(), 2);
    return count;
}

Place rowOf(const QByteArray &file, int page, int row)
{
    const Format format{file.at(0x14) == 0};
    const int base = page * format.pageSize();
    const auto offset = [&](int at) {
        quint16 v = 0;
        std::memcpy(&v, file.constData() + base + at, 2);
        return v & 0x1fff;
    };
    const int start = offset(format.dataHeader() + 2 * row);
    const int end = row == 0 ? format.pageSize() : offset(format.dataHeader() + 2 * (row - 1));
    return {base + start, end - start};
}

Place columnEntryOf(const QByteArray &file, int index, int column)
{
    const Format format{file.at(0x14) == 0};
    const int entrySize = format.jet3 ? 18 : 25;
    const int entriesAt = 43 + (format.jet3 ? 0 : 20); // no indexes: the entries follow the counts
    return {(3 + index) * format.pageSize() + entriesAt + column * entrySize, entrySize};
}

QList<int> definitionPages(const QByteArray &file, int index)
{
    const Format format{file.at(0x14) == 0};
    QList<int> pages{3 + index};
    for (;;) {
        quint32 next = 0;
        std::memcpy(&next, file.constData() + pages.last() * format.pageSize() + 4, 4);
        if (next == 0)
            return pages;
        pages << int(next);
    }
}

QByteArray endlessProperties(bool keepingEach)
{
    // "KKD", then records of a 32-bit length (the record's own bytes included) and a 16-bit type.
    QByteArray block("KKD\0", 4);
    const auto record = [&](quint32 length, quint16 type, const QByteArray &content) {
        QByteArray head(6, '\0');
        put32(head, 0, length);
        put16(head, 4, type);
        block.append(head).append(content);
    };
    if (keepingEach) {
        QByteArray names(2, '\0'); // the names that property sets use: one, "Caption"
        put16(names, 0, quint16(ucs2(QStringLiteral("Caption")).size()));
        names.append(ucs2(QStringLiteral("Caption")));
        record(quint32(6 + names.size()), 0x80, names);
    }
    // A record of length 0: the parser never moves past it.
    record(0, keepingEach ? 0x00 : 0x05, QByteArray(16, '\0'));
    return block;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool writeJet4File(const QString &path, const QList<Table> &tables)
{
    return writeFile(path, jet4File(tables));
}

} // namespace jetfile
