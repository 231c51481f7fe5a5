/*
 * Wraps one SQLite prepared statement from text to typed values. The constructor translates the
 * markers, prepares the text and binds a value to every parameter, so a constructed object is
 * ready to step. Rows are fetched with step and read through value while the statement stands on a
 * row; failures to prepare, bind or step become DbError. The object owns its statement handle,
 * while the connection handle is only borrowed and must stay open.
 */
#include "platform/db/Statement.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

namespace kivo::detail {

void throwSqliteError(sqlite3 *db, int rc, const QString &context)
{
    QString description = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        description += QStringLiteral(": ") + context;
    // Keeps the primary code: the extended 2067 (unique constraint) becomes 19, the general
    // constraint error.
    throw DbError(rc & 0xff, QStringLiteral("SQLite"), description);
}

namespace {

// Tries the plain name, then ?name, then :name, and only then ignores letter case, so an exact key
// wins. The found flag separates a missing key from a key holding null.
QVariant lookUp(const QVariantMap &params, const QString &name, bool *found)
{
    for (const QString &key : {name, QLatin1Char('?') + name, QLatin1Char(':') + name}) {
        auto it = params.constFind(key);
        if (it != params.constEnd()) {
            *found = true;
            return it.value();
        }
    }
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1Char('?')) || key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            *found = true;
            return it.value();
        }
    }
    *found = false;
    return {};
}

// Dates go in as ISO text by a second call, and types not listed are bound as their string form.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // The local bytes die on return, so SQLITE_TRANSIENT makes SQLite take its own copy.
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return bindValue(stmt, index, v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return bindValue(stmt, index, v.toDateTime().toString(Qt::ISODate));
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

} // namespace

// The destructor does not run when a constructor throws, so each failure after a successful
// prepare finalizes m_stmt first.
Statement::Statement(sqlite3 *db, const QString &sql, const QVariantMap &params)
    : m_db(db)
{
    if (!db)
        throw DbError(DbError::ObjectClosed, QStringLiteral("KivoDb"), QStringLiteral("The connection is not open"));
    const QByteArray text = translateMarkers(sql).toUtf8();
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
    // Blank or comment-only text prepares without error but yields no statement.
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("KivoDb"), QStringLiteral("The statement text is empty"));
    // The tail is what follows the first statement; blanks or a lone semicolon pass.
    if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(SQLITE_MISUSE, QStringLiteral("KivoDb"),
                      QStringLiteral("Only one statement may be run at a time"));
    }
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= count; ++i) {
        const char *raw = sqlite3_bind_parameter_name(m_stmt, i);
        // SQLite's names include their prefix, so :id gives "id"; a bare ? has no name and goes by
        // its position, the first one being looked up as "1".
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString::number(i);
        bool found = false;
        const QVariant value = lookUp(params, name, &found);
        if (!found) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(DbError::MissingParameter, QStringLiteral("KivoDb"),
                          QStringLiteral("No value given for parameter ?%1").arg(name));
        }
        rc = bindValue(m_stmt, i, value);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throwSqliteError(db, rc);
        }
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

// After false, do not call it again: SQLite would start the statement over. An error resets the
// statement before DbError is thrown.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    throwSqliteError(m_db, rc);
}

void Statement::runToEnd()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

// SQLite gives a null pointer for an expression, which fromUtf8 turns into an empty string. The
// call needs an SQLite built with column metadata.
QString Statement::tableName(int i) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, i));
}

QString Statement::originName(int i) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}

// The type comes from the value stored in this row, not from the column's declaration, so it can
// differ from row to row.
QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        // The explicit length keeps text with embedded zero characters whole.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        return QVariant();
    }
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

} // namespace kivo::detail
