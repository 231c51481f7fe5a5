#include "shell/legacy/OldJetDatabase.h"

#include "library/TracedError.h"
#include "shell/legacy/ReadingChild.h"

#include <QDataStream>
#include <QDate>
#include <QFile>
#include <QFileInfo>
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

// Room for one bound value: a text of 255 characters in UTF-8, or a memo of some length.
constexpr size_t BindSize = 1 << 16;

template<typename T>
T rawValue(MdbHandle *mdb, const MdbColumn *column)
{
    T value;
    std::memcpy(&value, mdb->pg_buf + column->cur_value_start, sizeof(T));
    return value;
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

    // The columns and rows of the table of exactly that name.
    void readTable(const QString &name, QStringList &columnNames, QList<QVariantList> &rows) const;

private:
    // The catalog's own table, read whole: a catalog cut short would only lose tables.
    void checkCatalog() const;
    // The table's definition and columns, once the pages that hold its rows are known to lie
    // inside the file; null when libmdb cannot read the definition.
    MdbTableDef *openTable(MdbCatalogEntry *entry, const QString &what) const;
    // Fetches every row, calling `onRow` after each; throws unless each row holds the table's
    // columns and the rows are as many as the definition says.
    void fetchAll(MdbTableDef *table, const QString &what, const std::function<void()> &onRow) const;
    void requirePage(guint32 page, const QString &what) const;

    QString m_path;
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
    MdbTableDef *table = mdb_read_table(entry);
    if (!table || !mdb_read_columns(table)) {
        mdb_free_tabledef(table);
        return nullptr;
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

void JetFile::fetchAll(MdbTableDef *table, const QString &what, const std::function<void()> &onRow) const
{
    MdbHandle *mdb = m_mdb;
    // The most columns a row of the table can hold, deleted ones included, from its definition.
    int mostColumns = -1;
    if (mdb_read_pg(mdb, table->entry->table_pg) == mdb->fmt->pg_size)
        mostColumns = mdb_get_int16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4);
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;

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
        onRow();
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
        fetchAll(table, catalogWhat(), [] {});
    } catch (...) {
        mdb_free_tabledef(table);
        throw;
    }
    mdb_free_tabledef(table);
}

void JetFile::readTable(const QString &name, QStringList &columnNames, QList<QVariantList> &rows) const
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
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(BindSize));
    std::vector<int> lengths(columnCount, 0);
    std::vector<MdbColumn *> columns(columnCount);
    for (int i = 0; i < count; ++i) {
        columns[size_t(i)] = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, guint(i)));
        columnNames << QString::fromUtf8(columns[size_t(i)]->name);
        mdb_bind_column(table, i + 1, buffers[size_t(i)].data(), &lengths[size_t(i)]);
    }

    fetchAll(table, tableWhat(name), [&] {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            const MdbColumn *column = columns[size_t(i)];
            const char *text = buffers[size_t(i)].data();
            const int length = lengths[size_t(i)];
            if (column->col_type == MDB_BOOL) {
                // Jet's Yes is -1, as the old programs read it.
                row << QVariant(qlonglong(std::strcmp(text, "1") == 0 ? -1 : 0));
                continue;
            }
            if (column->cur_value_len == 0) {
                row << QVariant(); // null (libmdb reads a zero-length text as null too)
                continue;
            }
            switch (column->col_type) {
            case MDB_BYTE: row << QVariant(qlonglong(rawValue<quint8>(mdb, column))); break;
            case MDB_INT: row << QVariant(qlonglong(rawValue<qint16>(mdb, column))); break;
            case MDB_LONGINT: row << QVariant(qlonglong(rawValue<qint32>(mdb, column))); break;
            case MDB_FLOAT: row << QVariant(singleAsDouble(rawValue<float>(mdb, column))); break;
            case MDB_DOUBLE: row << QVariant(rawValue<double>(mdb, column)); break;
            case MDB_MONEY: row << QVariant(double(rawValue<qint64>(mdb, column)) / 10000.0); break;
            case MDB_DATETIME: row << QVariant(OldJetDatabase::dateText(rawValue<double>(mdb, column))); break;
            case MDB_NUMERIC: row << QVariant(QString::fromUtf8(text, length).toDouble()); break;
            case MDB_OLE:
            case MDB_BINARY: row << QVariant(QByteArray(text, length)); break;
            default: row << QVariant(QString::fromUtf8(text, length)); break; // Text, Memo, GUID
            }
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

OldTable OldJetDatabase::readTable(const QString &name)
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
            JetFile(path()).readTable(result.name, columns, rows);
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
