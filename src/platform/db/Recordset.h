#pragma once

#include "platform/db/LockType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace kivo {

class Connection;

// The rows of one statement, read in full when it opens (so no read lock outlives the open),
// walked with moveFirst/moveNext/eof and read by field name (any letter case). A recordset
// whose lock allows writes and whose rows come from one table can add, change and delete rows
// of that table: addNew or setField, then update. A statement that returns no rows
// (INSERT, UPDATE, DELETE) runs when it is opened, and only with a lock that allows writes.
// Every misuse (a closed recordset, no current row, an unknown field, a write through a
// read-only recordset) throws DbError.
class Recordset
{
public:
    Recordset() = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void open(Connection &connection, const QString &sql, LockType lock, const QVariantMap &params = {});
    // Pending changes are dropped. Closing a closed recordset is harmless.
    void close() noexcept;
    bool isOpen() const { return m_connection != nullptr; }
    LockType lockType() const { return m_lock; }
    // The table that writes go to, empty when the rows do not come from one table.
    QString sourceTable() const { return m_table; }

    bool eof() const;
    void moveFirst();
    void moveNext();
    void moveLast();
    qint64 recordCount() const;

    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    // Text, integer (qlonglong), real (double), blob (QByteArray) or null (a null QVariant).
    QVariant field(const QString &name) const;
    QByteArray blob(const QString &name) const;

    void addNew();
    void setField(const QString &name, const QVariant &value);
    // Writes the new row or the changed fields; a moveFirst/moveNext/moveLast with changes
    // pending writes them first.
    void update();
    void cancelUpdate();
    void deleteCurrent();

private:
    enum class Edit { None, Changing, Adding };

    void requireOpen() const;
    void requireWritable() const;
    void requireCurrentRow() const;
    int fieldIndex(const QString &name) const;
    void refreshRow(int row, qint64 rowid);

    Connection *m_connection = nullptr;
    LockType m_lock = LockType::ReadOnly;
    QString m_table;
    QStringList m_names;        // as the statement names them
    QStringList m_origins;      // the table's own column names, empty for expressions
    QList<QVariantList> m_rows;
    QList<qint64> m_rowids;     // empty when rows cannot be found again
    int m_position = 0;
    bool m_onDeletedRow = false;
    Edit m_edit = Edit::None;
    QVariantList m_editValues;
    QList<bool> m_assigned;
};

} // namespace kivo
