/*
 * Runs a statement, copies its result into memory and writes edits back to the source table one
 * row at a time. open fills m_rows and, where the rows can be found again, m_rowids in parallel;
 * equal sizes of the two lists are the sign that single rows can be changed or deleted. addNew and
 * setField collect values in m_editValues and m_assigned, and update turns them into one INSERT or
 * UPDATE and then rereads the row. The Connection is held by plain pointer, so it must outlive the
 * open recordset.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

#include <memory>

namespace kivo {

namespace {

const QString kSource = QStringLiteral("KivoDb");
const QString kRowidName = QStringLiteral("kivo_rowid_");

// The statement with the row's own key in front of its columns, or an empty text when its rows
// cannot be found again one by one (grouped, distinct or combined rows).
QString withRowid(const QString &sql)
{
    static const QRegularExpression notSingleRows(QStringLiteral("\\b(DISTINCT|GROUP\\s+BY|UNION|INTERSECT|EXCEPT)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    // Literals are emptied only in this copy for the keyword test, so WHERE Name = 'UNION' does
    // not count as a combined query; the key is inserted into the original text.
    QString bare = sql;
    bare.replace(quoted, QStringLiteral("''"));
    if (notSingleRows.match(bare).hasMatch())
        return {};
    const QRegularExpressionMatch m = select.match(sql);
    if (!m.hasMatch())
        return {};
    // "SELECT Name FROM T" becomes "SELECT _rowid_ AS kivo_rowid_, Name FROM T".
    return sql.left(m.capturedEnd()) + QStringLiteral("_rowid_ AS ") + kRowidName + QStringLiteral(", ")
        + sql.mid(m.capturedEnd());
}

} // namespace

// Closes first and sets m_connection last, so an open that throws leaves the recordset closed. A
// statement without result columns, or one that writes, is run to its end here and leaves an open
// recordset with no fields and no rows. Otherwise the rows are read in full, with the row key as
// an extra column 0 when the lock allows writes and a key can be had.
void Recordset::open(Connection &connection, const QString &sql, LockType lock, const QVariantMap &params)
{
    close();
    if (!connection.isOpen())
        throw DbError(DbError::ObjectClosed, kSource, QStringLiteral("The connection is not open"));

    auto statement = std::make_unique<detail::Statement>(connection.handle(), sql, params);
    if (statement->columnCount() == 0 || !statement->isReadOnly()) {
        if (!statement->isReadOnly()) {
            if (!allowsWrites(lock))
                throw DbError(DbError::ReadOnlyRecordset, kSource,
                              QStringLiteral("The recordset is read-only: the statement may not change data"));
            detail::countDataStatement();
        }
        statement->runToEnd();
        m_connection = &connection;
        m_lock = lock;
        return;
    }

    const int columns = statement->columnCount();
    QString table;
    bool oneTable = true;
    // Expressions have no source table and are passed over, so Id and upper(Name) from one table
    // still count as one table.
    for (int i = 0; i < columns; ++i) {
        m_names << statement->columnName(i);
        m_origins << statement->originName(i);
        const QString t = statement->tableName(i);
        if (t.isEmpty())
            continue;
        if (table.isEmpty())
            table = t;
        else if (t.compare(table, Qt::CaseInsensitive) != 0)
            oneTable = false;
    }
    if (!oneTable || table.isEmpty()) {
        for (QString &origin : m_origins)
            origin.clear();
        table.clear();
    }

    int offset = 0;
    if (allowsWrites(lock) && !table.isEmpty()) {
        const QString keyed = withRowid(sql);
        if (!keyed.isEmpty()) {
            // The keyed text may fail to prepare, for instance on a WITHOUT ROWID table or when a
            // join makes _rowid_ ambiguous; the plain statement prepared above is then kept.
            try {
                auto withKey = std::make_unique<detail::Statement>(connection.handle(), keyed, params);
                if (withKey->columnCount() == columns + 1) {
                    statement = std::move(withKey);
                    offset = 1;
                }
            } catch (const DbError &) {
                // The rows stay readable; changing one of them reports that it cannot be found.
            }
        }
    }

    try {
        while (statement->step()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << statement->value(i + offset);
            m_rows << row;
            if (offset)
                m_rowids << statement->value(0).toLongLong();
        }
    } catch (...) {
        m_names.clear();
        m_origins.clear();
        m_rows.clear();
        m_rowids.clear();
        throw;
    }
    m_table = table;
    m_connection = &connection;
    m_lock = lock;
    m_position = 0;
}

void Recordset::close() noexcept
{
    m_connection = nullptr;
    m_lock = LockType::ReadOnly;
    m_table.clear();
    m_names.clear();
    m_origins.clear();
    m_rows.clear();
    m_rowids.clear();
    m_position = 0;
    m_onDeletedRow = false;
    m_edit = Edit::None;
    m_editValues.clear();
    m_assigned.clear();
}

void Recordset::requireOpen() const
{
    if (!m_connection)
        throw DbError(DbError::ObjectClosed, kSource, QStringLiteral("The recordset is not open"));
}

// Whether single rows carry keys is not tested here but in update and deleteCurrent, so addNew
// also works on a recordset without keys.
void Recordset::requireWritable() const
{
    requireOpen();
    if (!allowsWrites(m_lock))
        throw DbError(DbError::ReadOnlyRecordset, kSource, QStringLiteral("The recordset is read-only: it cannot be changed"));
    if (m_table.isEmpty())
        throw DbError(DbError::NotUpdatable, kSource,
                      QStringLiteral("The recordset cannot be changed: its rows do not come from one table"));
}

void Recordset::requireCurrentRow() const
{
    if (m_onDeletedRow || m_position >= m_rows.size())
        throw DbError(DbError::NoCurrentRow, kSource, QStringLiteral("There is no current row"));
}

// False on a just deleted row even if it was the last; the moveNext that follows makes it true.
bool Recordset::eof() const
{
    requireOpen();
    return !m_onDeletedRow && m_position >= m_rows.size();
}

void Recordset::moveFirst()
{
    requireOpen();
    update();
    m_position = 0;
    m_onDeletedRow = false;
}

void Recordset::moveNext()
{
    requireOpen();
    update();
    // Deleting B from A, B, C leaves position 1 on C, so only the flag is cleared and C is not
    // skipped.
    if (m_onDeletedRow) {
        m_onDeletedRow = false; // the rows after the deleted one moved up
        return;
    }
    if (m_position >= m_rows.size())
        throw DbError(DbError::NoCurrentRow, kSource, QStringLiteral("There is no current row"));
    ++m_position;
}

void Recordset::moveLast()
{
    requireOpen();
    update();
    m_onDeletedRow = false;
    m_position = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
}

qint64 Recordset::recordCount() const
{
    requireOpen();
    return m_rows.size();
}

QStringList Recordset::fieldNames() const
{
    requireOpen();
    return m_names;
}

// An exact match wins over one that differs in case, and the first of several equal names is
// taken.
int Recordset::fieldIndex(const QString &name) const
{
    int index = int(m_names.indexOf(name));
    if (index < 0) {
        for (int i = 0; i < m_names.size(); ++i) {
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
        throw DbError(DbError::FieldNotFound, kSource, QStringLiteral("No field named %1").arg(name));
    return index;
}

bool Recordset::hasField(const QString &name) const
{
    requireOpen();
    for (const QString &n : m_names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariant Recordset::field(const QString &name) const
{
    requireOpen();
    const int index = fieldIndex(name);
    // A new row has no place in m_rows yet, so its pending values are readable even when the
    // recordset is empty.
    if (m_edit == Edit::Adding)
        return m_editValues.at(index);
    requireCurrentRow();
    if (m_edit == Edit::Changing)
        return m_editValues.at(index);
    return m_rows.at(m_position).at(index);
}

QByteArray Recordset::blob(const QString &name) const
{
    return field(name).toByteArray();
}

void Recordset::addNew()
{
    requireWritable();
    // A pending edit is written before the new one starts; if that write fails, it stays pending
    // and no new row begins.
    update();
    m_edit = Edit::Adding;
    // Starts as nulls; columns never assigned are left out of the INSERT, so the table's own
    // defaults apply.
    m_editValues = QVariantList(m_names.size());
    m_assigned = QList<bool>(m_names.size(), false);
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    requireWritable();
    const int index = fieldIndex(name);
    if (m_origins.at(index).isEmpty())
        throw DbError(DbError::NotUpdatable, kSource, QStringLiteral("The field %1 is not a column of %2").arg(name, m_table));
    // The first assignment copies the whole row, so field returns new and untouched values alike
    // while m_rows keeps the originals for the conflict test. The name is checked before this, so
    // a wrong one starts no edit.
    if (m_edit == Edit::None) {
        requireCurrentRow();
        m_edit = Edit::Changing;
        m_editValues = m_rows.at(m_position);
        m_assigned = QList<bool>(m_names.size(), false);
    }
    m_editValues[index] = value;
    m_assigned[index] = true;
}

// Does nothing without a pending edit, which lets the move methods call it each time. When a write
// fails, the edit stays pending, and later moves try it again until it is written or dropped.
void Recordset::update()
{
    if (m_edit == Edit::None)
        return;
    requireWritable();
    QStringList columns;
    QStringList markers;
    QVariantMap params;
    for (int i = 0; i < m_names.size(); ++i) {
        // A column selected twice goes into the statement once; the lower assigned field index
        // supplies its value.
        if (!m_assigned.at(i) || columns.contains(m_origins.at(i), Qt::CaseInsensitive))
            continue;
        const QString marker = QStringLiteral("v%1").arg(i);
        columns << m_origins.at(i);
        markers << marker;
        params.insert(marker, m_editValues.at(i));
    }

    if (m_edit == Edit::Adding) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_table));
        } else {
            QStringList quoted, values;
            for (int i = 0; i < columns.size(); ++i) {
                quoted << quoteIdentifier(columns.at(i));
                values << QLatin1Char('?') + markers.at(i);
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(m_table), quoted.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        }
        m_connection->execute(sql, params);
        const qint64 rowid = m_connection->lastInsertRowId();
        // Taken before the row is added: a keyed recordset, or an empty one, has equal sizes and
        // stays so, while an unkeyed one must not get a lone key that would pair with the wrong
        // row.
        const bool keyed = m_rowids.size() == m_rows.size();
        m_rows << m_editValues;
        if (keyed)
            m_rowids << rowid;
        m_position = int(m_rows.size()) - 1;
        m_onDeletedRow = false;
        // Cleared before the reread, so that an error there cannot make a later update insert the
        // row twice.
        m_edit = Edit::None;
        if (m_rowids.size() == m_rows.size())
            refreshRow(m_position, rowid);
        return;
    }

    if (m_rowids.size() != m_rows.size())
        throw DbError(DbError::NotUpdatable, kSource, QStringLiteral("The rows of this recordset cannot be changed one by one"));
    const qint64 rowid = m_rowids.at(m_position);
    if (!columns.isEmpty()) {
        // The row is changed only while the assigned columns still hold what was read: a change
        // made meanwhile (at another workstation, say) is a conflict, never silently overwritten.
        QStringList sets;
        QStringList unchanged;
        for (int i = 0; i < columns.size(); ++i) {
            sets << quoteIdentifier(columns.at(i)) + QStringLiteral(" = ?") + markers.at(i);
            const int field = markers.at(i).mid(1).toInt();
            const QString original = QStringLiteral("o%1").arg(field);
            // IS rather than = lets a null original match a null column. Field 3 has its new value
            // in marker v3 and its original, taken from m_rows, in o3.
            unchanged << quoteIdentifier(columns.at(i)) + QStringLiteral(" IS ?") + original;
            params.insert(original, m_rows.at(m_position).at(field));
        }
        params.insert(QStringLiteral("kivo_rowid"), rowid);
        const qint64 changed = m_connection->execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?kivo_rowid AND %3")
                .arg(quoteIdentifier(m_table), sets.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(" AND "))),
            params);
        if (changed != 1) {
            const bool stillThere = m_connection
                                        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE _rowid_ = ?kivo_rowid")
                                                     .arg(quoteIdentifier(m_table)),
                                                 {{QStringLiteral("kivo_rowid"), rowid}})
                                        .toLongLong()
                                    > 0;
            if (stillThere)
                throw DbError(DbError::WriteConflict, kSource,
                              QStringLiteral("The row was changed by another user after it was read; the change was "
                                             "not saved"));
            throw DbError(DbError::NotUpdatable, kSource,
                          QStringLiteral("The row no longer exists; it may have been deleted at another workstation"));
        }
    }
    m_rows[m_position] = m_editValues;
    m_edit = Edit::None;
    refreshRow(m_position, rowid);
}

void Recordset::cancelUpdate()
{
    m_edit = Edit::None;
    m_editValues.clear();
    m_assigned.clear();
}

// For a row being added it just drops the pending values, as nothing is in the table yet. For an
// existing row, pending changes are dropped and the row is deleted by key; m_rows and m_rowids
// shrink together, and m_position stays so that moveNext lands on the following row.
void Recordset::deleteCurrent()
{
    requireWritable();
    if (m_edit == Edit::Adding) {
        cancelUpdate();
        return;
    }
    requireCurrentRow();
    if (m_rowids.size() != m_rows.size())
        throw DbError(DbError::NotUpdatable, kSource, QStringLiteral("The rows of this recordset cannot be deleted one by one"));
    cancelUpdate();
    m_connection->execute(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?kivo_rowid").arg(quoteIdentifier(m_table)),
                          {{QStringLiteral("kivo_rowid"), m_rowids.at(m_position)}});
    m_rows.removeAt(m_position);
    m_rowids.removeAt(m_position);
    m_onDeletedRow = true;
}

// Rereads a written row by key to pick up what the database made of it, such as defaults,
// converted types and trigger results. If the row is not found, m_rows keeps what it has.
void Recordset::refreshRow(int row, qint64 rowid)
{
    QStringList selected;
    // NULL stands in for expressions so that column i still matches field i; the loop below leaves
    // those fields alone.
    for (const QString &origin : m_origins)
        selected << (origin.isEmpty() ? QStringLiteral("NULL") : quoteIdentifier(origin));
    detail::Statement statement(m_connection->handle(),
                                QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?kivo_rowid")
                                    .arg(selected.join(QStringLiteral(", ")), quoteIdentifier(m_table)),
                                {{QStringLiteral("kivo_rowid"), rowid}});
    if (!statement.step())
        return;
    for (int i = 0; i < m_origins.size(); ++i) {
        if (!m_origins.at(i).isEmpty())
            m_rows[row][i] = statement.value(i);
    }
}

} // namespace kivo
