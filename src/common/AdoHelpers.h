#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace kivo {

// One connection and one recordset, as every screen and code module that reads the database
// owns them. One task: ado_Open, work on rs(), ado_Close.
class AdoPair
{
public:
    AdoPair();
    ~AdoPair();

    // Opens the pair on the statement's rows. "?name" markers take their values from `params`.
    // A failing step shows the Abort/Retry/Ignore box (DbUi): Abort ends the program, Retry
    // repeats the step, Ignore goes on with the next; after an ignored failure the recordset
    // may stay unopened, and using it then throws DbError.
    void ado_Open(const QString &strConnection, const QString &strSQL, const QString &strLockType,
                  const QVariantMap &params = {});
    // Closes and releases both; never fails.
    void ado_Close();
    // Counts the rows and leaves the recordset on its first row; shows nothing.
    void ado_RSCount(qint64 &intNoOfRecords);
    // The menus' 16-bit form: stops at 32767 (then the recordset is not moved back).
    void ado_RSCount(qint16 &intNoOfRecords);

    // The code-module twins.
    void Shared_ado_Open(const QString &strConnection, const QString &strSQL, const QString &strLockType,
                         const QVariantMap &params = {})
    {
        ado_Open(strConnection, strSQL, strLockType, params);
    }
    void Shared_ado_Close() { ado_Close(); }

    Recordset &rs() { return *m_rs; }
    Connection &cn() { return *m_cn; }

private:
    std::unique_ptr<Connection> m_cn;
    std::unique_ptr<Recordset> m_rs;
};

} // namespace kivo
