#include "shell/legacy/OldJetDatabase.h"

#include "library/TracedError.h"
#include "shell/legacy/JetLayout.h"
#include "shell/legacy/ReadingChild.h"

#include <QDataStream>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QHash>
#include <QScopeGuard>
#include <QTime>

#include <mdbtools.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace kivo::legacy {

namespace {

// Room for one bound value: a text of 255 characters in UTF-8.
constexpr size_t BindSize = 1 << 16;

template<typename T>
T rawValue(const unsigned char *bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// A text as the file keeps it (a Jet 4 text in UCS-2 or compressed, a Jet 3 one in the file's
// code page), in full.
QString textOf(MdbHandle *mdb, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("");
    // No byte of the file's text takes more than three in UTF-8.
    std::vector<char> text(size_t(bytes.size()) * 3 + 16);
    const int length = mdb_unicode2ascii(mdb, bytes.constData(), size_t(bytes.size()), text.data(), text.size());
    return QString::fromUtf8(text.data(), length);
}

QString catalogWhat()
{
    return QStringLiteral("the catalog of the Jet file");
}

QString tableWhat(const QString &name)
{
    return QStringLiteral("the table %1 of the Jet file").arg(name);
}

// A file that cannot be read whole is refused: what libmdb cannot read (a page past the end of
// a file cut short, a row of nothing) it passes over without a word.
[[noreturn]] void refuseDamaged(const QString &why, const QString &path)
{
    throw TracedError(3049, oldDatabaseSource(), QStringLiteral("The old database is damaged: %1: %2").arg(why, path));
}

// The Jet file opened in a reading child, with its catalog read.
class JetFile
{
public:
    explicit JetFile(const QString &path)
        : m_path(path)
        , m_file(path)
    {
        // libmdb converts text as MDBICONV and MDB_JET3_CHARSET say when they are set. This reader
        // wants UTF-8 from the Unicode of Jet 4 and from the code page that a Jet 3 header names,
        // whatever the user's environment holds; the reading child's environment is its own.
        ::unsetenv("MDBICONV");
        ::unsetenv("MDB_JET3_CHARSET");
        // Read-only: libmdb opens the file with O_RDONLY unless asked to write.
        m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw TracedError(3343, oldDatabaseSource(), QStringLiteral("Unrecognized database format: %1").arg(path));
        try {
            const qint64 size = QFileInfo(path).size();
            const qint64 pageSize = m_mdb->fmt->pg_size;
            if (size % pageSize != 0) {
                refuseDamaged(QStringLiteral("the Jet file is cut short: its %1 bytes are not a whole number of "
                                             "%2-byte pages").arg(QString::number(size), QString::number(pageSize)),
                              path);
            }
            m_pageCount = size / pageSize;
            if (!m_file.open(QIODevice::ReadOnly))
                throw TracedError(53, oldDatabaseSource(), QStringLiteral("File not found: %1").arg(path));
            mdb_set_bind_size(m_mdb, BindSize);
            mdb_set_boolean_fmt_numbers(m_mdb);
            checkCatalog();
            if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
                throw TracedError(3343, oldDatabaseSource(),
                                  QStringLiteral("The Jet file's catalog cannot be read: %1").arg(path));
            }
        } catch (...) {
            mdb_close(m_mdb);
            throw;
        }
    }
    ~JetFile() { mdb_close(m_mdb); }
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString format() const
    {
        return m_mdb->f->jet_version == MDB_VER_JET3 ? QStringLiteral("Jet 3") : QStringLiteral("Jet 4");
    }

    QStringList tableNames() const
    {
        QStringList names;
        for (guint i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (mdb_is_user_table(entry))
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

    // The columns and rows of the table of exactly that name, each row held to the rules.
    void readTable(const QString &name, const RowRules &rules, QStringList &columnNames,
                   QList<QVariantList> &rows) const;

private:
    // The catalog's own table, read whole: a catalog cut short would only lose tables.
    void checkCatalog() const;
    // The table's definition and columns, once the pages of the definition and those that hold
    // its rows are known to lie inside the file and its column entries to agree; null when
    // libmdb cannot read the definition.
    MdbTableDef *openTable(MdbCatalogEntry *entry, const QString &what) const;
    void checkDefinitionPages(guint32 first, const QString &what) const;
    jet::TableShape shapeOf(MdbTableDef *table) const;
    // Fetches every row, calling `onRow` with its bytes and what it holds of each column after
    // each; throws unless each row agrees with its bytes and holds the columns named, and the
    // rows are as many as the definition says.
    using RowHandler = std::function<void(const unsigned char *row, const std::vector<jet::ColumnInRow> &columns)>;
    void fetchAll(MdbTableDef *table, const QString &what, const std::vector<bool> &required,
                  const RowHandler &onRow) const;
    void requirePage(guint32 page, const QString &what) const;
    QByteArray page(quint32 number) const;

    QString m_path;
    mutable QFile m_file;
    MdbHandle *m_mdb = nullptr;
    qint64 m_pageCount = 0;
};

void JetFile::requirePage(guint32 page, const QString &what) const
{
    if (page >= m_pageCount) {
        refuseDamaged(QStringLiteral("%1 needs page %2, past the end of the file of %3 pages")
                          .arg(what, QString::number(page), QString::number(m_pageCount)),
                      m_path);
    }
}

MdbTableDef *JetFile::openTable(MdbCatalogEntry *entry, const QString &what) const
{
    requirePage(guint32(entry->table_pg), what);
    checkDefinitionPages(guint32(entry->table_pg), what);
    MdbTableDef *table = mdb_read_table(entry);
    if (!table || !mdb_read_columns(table)) {
        mdb_free_tabledef(table);
        return nullptr;
    }
    const QString fault = jet::definitionFault(shapeOf(table));
    if (!fault.isEmpty()) {
        mdb_free_tabledef(table);
        refuseDamaged(QStringLiteral("the definition of %1 contradicts itself: %2").arg(what, fault), m_path);
    }
    gint32 page = 0;
    while ((page = gint32(mdb_map_find_next(m_mdb, table->usage_map, guint(table->map_sz), guint32(page)))) > 0) {
        try {
            requirePage(guint32(page), what);
        } catch (...) {
            mdb_free_tabledef(table);
            throw;
        }
    }
    return table;
}

QByteArray JetFile::page(quint32 number) const
{
    const qint64 size = m_mdb->fmt->pg_size;
    if (number >= m_pageCount || !m_file.seek(qint64(number) * size))
        return {};
    return m_file.read(size);
}

// A definition that goes on over more pages than its first names each next one in the page
// before it; each must be a page of a table definition, or its columns are read from bytes of
// something else.
void JetFile::checkDefinitionPages(guint32 first, const QString &what) const
{
    QList<guint32> seen{first};
    guint32 number = first;
    QByteArray definition;
    for (;;) {
        const QByteArray bytes = page(number);
        if (bytes.size() < 8)
            return; // libmdb refuses what it cannot read
        definition += number == first ? bytes : bytes.mid(8);
        const guint32 next = qFromLittleEndian<quint32>(bytes.constData() + 4);
        if (next == 0) {
            const QString fault = jet::definitionBytesFault(definition, m_mdb->f->jet_version == MDB_VER_JET3);
            if (!fault.isEmpty())
                refuseDamaged(QStringLiteral("the definition of %1 contradicts itself: %2").arg(what, fault), m_path);
            return;
        }
        requirePage(next, what);
        if (seen.contains(next) || page(next).at(0) != 0x02) {
            refuseDamaged(QStringLiteral("the definition of %1 goes on at page %2, which is no further page of it")
                              .arg(what, QString::number(next)),
                          m_path);
        }
        seen << next;
        number = next;
    }
}

jet::TableShape JetFile::shapeOf(MdbTableDef *table) const
{
    MdbHandle *mdb = m_mdb;
    jet::TableShape shape;
    shape.jet3 = mdb->f->jet_version == MDB_VER_JET3;
    shape.pageSize = int(mdb->fmt->pg_size);
    shape.varSlots = int(table->num_var_cols);
    const QByteArray first = page(guint32(table->entry->table_pg));
    if (first.size() == shape.pageSize) {
        shape.mostColumns = qFromLittleEndian<quint16>(first.constData() + mdb->fmt->tab_num_cols_offset - 4);
    }
    for (guint i = 0; i < table->num_cols; ++i) {
        const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, i));
        shape.columns.push_back({QString::fromUtf8(column->name), column->col_type, column->col_num,
                                 int(column->var_col_num), column->fixed_offset, column->col_size,
                                 column->is_fixed != 0});
    }
    return shape;
}

void JetFile::fetchAll(MdbTableDef *table, const QString &what, const std::vector<bool> &required,
                       const RowHandler &onRow) const
{
    MdbHandle *mdb = m_mdb;
    const jet::TableShape shape = shapeOf(table);
    // The most columns a row of the table can hold, deleted ones included, from its definition.
    const int mostColumns = shape.mostColumns;
    const bool jet3 = shape.jet3;
    const jet::PageReader pages = [this](quint32 number) { return page(number); };
    std::vector<jet::ColumnInRow> columns;

    unsigned int count = 0;
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        ++count;
        // libmdb reads a row of nothing (zeroed bytes) as a row of Nulls; a row holds at least one column.
        int start = 0;
        size_t length = 0;
        int held = 0;
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &length) == 0) {
            start &= 0x1fff;
            held = jet3 ? mdb->pg_buf[start] : mdb_get_int16(mdb->pg_buf, start);
        }
        if (held <= 0 || (mostColumns > 0 && held > mostColumns)) {
            refuseDamaged(QStringLiteral("row %1 of %2 does not hold the table's columns (it has %3 of %4)")
                              .arg(QString::number(count), what, QString::number(held),
                                   QString::number(table->num_cols)),
                          m_path);
        }
        const unsigned char *row = mdb->pg_buf + start;
        const QString fault = jet::rowFault(shape, row, int(length), pages, columns);
        if (!fault.isEmpty())
            refuseDamaged(QStringLiteral("row %1 of %2 %3").arg(QString::number(count), what, fault), m_path);
        for (size_t i = 0; i < required.size(); ++i) {
            if (required[i] && !columns[i].held) {
                refuseDamaged(QStringLiteral("row %1 of %2 leaves out its column %3, which every row of the table holds")
                                  .arg(QString::number(count), what, shape.columns[i].name),
                              m_path);
            }
        }
        onRow(row, columns);
    }
    if (count != table->num_rows) {
        refuseDamaged(QStringLiteral("%1 holds %2 rows by its definition, but %3 could be read")
                          .arg(what, QString::number(table->num_rows), QString::number(count)),
                      m_path);
    }
}

void JetFile::checkCatalog() const
{
    // The catalog is the table whose definition starts on page 2, as libmdb reads it.
    MdbCatalogEntry catalog{};
    catalog.mdb = m_mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    MdbTableDef *table = openTable(&catalog, catalogWhat());
    if (!table) {
        throw TracedError(3343, oldDatabaseSource(),
                          QStringLiteral("The Jet file's catalog cannot be read: %1").arg(m_path));
    }
    try {
        fetchAll(table, catalogWhat(), {}, [](const unsigned char *, const std::vector<jet::ColumnInRow> &) {});
    } catch (...) {
        mdb_free_tabledef(table);
        throw;
    }
    mdb_free_tabledef(table);
}

void JetFile::readTable(const QString &name, const RowRules &rules, QStringList &columnNames,
                        QList<QVariantList> &rows) const
{
    MdbHandle *mdb = m_mdb;
    MdbCatalogEntry *entry = mdb_get_catalogentry_by_name(mdb, name.toUtf8().constData());
    MdbTableDef *table = entry ? openTable(entry, tableWhat(name)) : nullptr;
    if (!table) {
        throw TracedError(3343, oldDatabaseSource(),
                          QStringLiteral("The table %1 of the Jet file cannot be read: %2").arg(name, m_path));
    }
    const auto freeTable = qScopeGuard([&] { mdb_free_tabledef(table); });
    const int count = int(table->num_cols);
    const auto columnCount = static_cast<size_t>(count);
    std::vector<std::vector<char>> buffers(columnCount);
    std::vector<int> lengths(columnCount, 0);
    std::vector<MdbColumn *> columns(columnCount);
    for (int i = 0; i < count; ++i) {
        columns[size_t(i)] = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, guint(i)));
        columnNames << QString::fromUtf8(columns[size_t(i)]->name);
        // libmdb converts texts and decimals into a bound buffer; a memo it would cut at the
        // buffer's size, so memos are read from their own bytes, as are numbers and dates.
        if (columns[size_t(i)]->col_type != MDB_MEMO) {
            buffers[size_t(i)].resize(BindSize);
            mdb_bind_column(table, i + 1, buffers[size_t(i)].data(), &lengths[size_t(i)]);
        }
    }

    std::vector<bool> required(columnCount, false);
    for (int i = 0; i < count; ++i)
        required[size_t(i)] = rules.everyRowHolds.contains(columnNames.at(i), Qt::CaseInsensitive);
    int key = -1;
    for (int i = 0; i < count && !rules.uniqueKey.isEmpty(); ++i) {
        if (columnNames.at(i).compare(rules.uniqueKey, Qt::CaseInsensitive) == 0)
            key = i;
    }
    QHash<QString, int> rowOfKey;

    fetchAll(table, tableWhat(name), required, [&](const unsigned char *bytes, const std::vector<jet::ColumnInRow> &held) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            const MdbColumn *column = columns[size_t(i)];
            const jet::ColumnInRow &in = held[size_t(i)];
            if (column->col_type == MDB_BOOL) {
                // Jet's Yes is -1, as the old programs read it.
                row << QVariant(qlonglong(in.isNull ? 0 : -1));
                continue;
            }
            if (in.isNull) {
                row << QVariant(); // Null, or a column added after the row was written
                continue;
            }
            const unsigned char *value = bytes + in.start;
            const char *text = buffers[size_t(i)].data();
            const int length = lengths[size_t(i)];
            switch (column->col_type) {
            case MDB_BYTE: row << QVariant(qlonglong(rawValue<quint8>(value))); break;
            case MDB_INT: row << QVariant(qlonglong(rawValue<qint16>(value))); break;
            case MDB_LONGINT: row << QVariant(qlonglong(rawValue<qint32>(value))); break;
            case MDB_FLOAT: row << QVariant(singleAsDouble(rawValue<float>(value))); break;
            case MDB_DOUBLE: row << QVariant(rawValue<double>(value)); break;
            case MDB_MONEY: row << QVariant(double(rawValue<qint64>(value)) / 10000.0); break;
            case MDB_DATETIME: row << QVariant(OldJetDatabase::dateText(rawValue<double>(value))); break;
            case MDB_NUMERIC: row << QVariant(QString::fromUtf8(text, length).toDouble()); break;
            case MDB_OLE:
            case MDB_BINARY: row << QVariant(QByteArray(text, length)); break;
            case MDB_MEMO: row << QVariant(textOf(mdb, in.memo)); break;
            default: // Text, GUID; a text of no characters is the empty text, not Null
                row << QVariant(length > 0 ? QString::fromUtf8(text, length) : QStringLiteral(""));
                break;
            }
        }
        if (key >= 0 && !row.at(key).isNull()) {
            const QString value = row.at(key).toString();
            const auto earlier = rowOfKey.constFind(value);
            if (earlier != rowOfKey.cend()) {
                refuseDamaged(QStringLiteral("rows %1 and %2 of %3 have the same %4, %5, which no two rows share")
                                  .arg(QString::number(earlier.value() + 1), QString::number(rows.size() + 1),
                                       tableWhat(name), columnNames.at(key), value),
                              m_path);
            }
            rowOfKey.insert(value, int(rows.size()));
        }
        rows << row;
    });
}

} // namespace

OldJetDatabase::OldJetDatabase(const QString &path, const ReadingLimits &limits)
    : OldDatabase(path)
    , m_limits(limits)
{
    const QByteArray answer = readInChild(
        [&](QDataStream &out) {
            const JetFile file(path);
            out << file.format() << file.tableNames();
        },
        m_limits, catalogWhat(), path);
    QDataStream in(answer);
    in >> m_format >> m_tableNames;
}

OldTable OldJetDatabase::readTable(const QString &name, const RowRules &rules)
{
    OldTable result;
    for (const QString &existing : m_tableNames) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            result.name = existing;
    }
    if (result.name.isEmpty())
        throw TracedError(3078, oldDatabaseSource(),
                          QStringLiteral("The old database has no table %1: %2").arg(name, path()));

    const QByteArray answer = readInChild(
        [&](QDataStream &out) {
            QStringList columns;
            QList<QVariantList> rows;
            JetFile(path()).readTable(result.name, rules, columns, rows);
            out << columns << rows;
        },
        m_limits, tableWhat(result.name), path());
    QDataStream in(answer);
    in >> result.columns >> result.rows;
    return result;
}

QString OldJetDatabase::dateText(double days)
{
    // Whole seconds, rounded as Jet shows them; negative days count back from 30/12/1899 with
    // the fraction still forward in the day.
    const double whole = std::floor(days);
    const double wholeDays = days < 0 ? std::ceil(days) : whole;
    double fraction = std::fabs(days - wholeDays);
    qint64 seconds = qRound64(fraction * 86400.0);
    qint64 dayNumber = qint64(wholeDays);
    if (seconds >= 86400) {
        seconds -= 86400;
        dayNumber += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(dayNumber);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    const QString dateString = date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString timeString = time.toString(QStringLiteral("HH:mm:ss"));
    if (seconds == 0)
        return dateString;
    if (dayNumber == 0)
        return timeString;
    return dateString + u' ' + timeString;
}

} // namespace kivo::legacy
