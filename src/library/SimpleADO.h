#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace kivo {

class Connection;

// One database connection and one current recordset, with the row count of each query taken
// from the engine before the query is opened. Every method returns true when its work is done
// and otherwise raises a TracedError whose last trace line names the method; a database file
// that does not exist is an error, never created.
class SimpleADO
{
public:
    // ADO cursor types are accepted for the callers' sake; every recordset here holds its rows.
    enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };

    SimpleADO();
    ~SimpleADO();
    SimpleADO(const SimpleADO &) = delete;
    SimpleADO &operator=(const SimpleADO &) = delete;

    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString &value) { m_connectionString = value; }

    // The current recordset, shared with the caller; it stays usable after the wrapper goes.
    std::shared_ptr<::kivo::Recordset> Recordset() const { return m_recordset; }
    // Makes `value` current; the previous one is let go, not closed.
    void setRecordset(std::shared_ptr<::kivo::Recordset> value);

    qint32 RecordCount() const { return m_recordCount; }
    void setRecordCount(qint32 value) { m_recordCount = value; }

    static QString Version() { return QStringLiteral("1.0.5"); }

    // An empty argument opens ConnectionString; another one replaces it first.
    bool OpenConnection(const QString &argStrConnectionString = {});
    bool CloseConnection();
    // RecordCount := the number of rows of the query, then the query becomes the current
    // recordset. Values enter the query only through `params` ("?name" markers).
    bool OpenRecordset(const QString &argStrQuery, int argIntCursorType = adOpenForwardOnly,
                       int argIntLockType = 1, const QVariantMap &params = {});
    bool ExecuteCommand(const QString &argStrCommandText, const QVariantMap &params = {});
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();

    // The statement that counts the rows of `query`.
    static QString countingStatement(const QString &query);

private:
    std::shared_ptr<Connection> m_connection;
    QString m_connectionString;
    std::shared_ptr<::kivo::Recordset> m_recordset;
    qint32 m_recordCount = 0;
};

} // namespace kivo
