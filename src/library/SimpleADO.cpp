/*
 * Wraps one connection and its current recordset behind calls that return true or throw. Each
 * database call runs in a try block whose handler adds a trace line naming the method.
 * OpenRecordset first counts the rows with a separate statement, then opens the query in a new
 * recordset. Connection and recordset are shared objects, so a recordset handed out can outlive
 * the wrapper.
 */
#include "library/SimpleADO.h"

#include "library/LibraryName.h"
#include "library/TracedError.h"
#include "platform/db/Connection.h"

namespace kivo {

namespace {
const QString adoSource = QStringLiteral("ADODB.Connection");
constexpr int noTransactionNumber = -2147168242; // XACT_E_NOTRANSACTION

void requireTransaction(const Connection &connection)
{
    // Tested first, so that a closed connection is reported as closed and not as lacking a
    // transaction.
    if (!connection.isOpen())
        throw standardError(3704, adoSource);
    if (!connection.inTransaction())
        throw TracedError(noTransactionNumber, adoSource, QStringLiteral("No transaction is active."));
}

// Call this from a catch block only: the error is not passed in, it is the one being handled.
// Being noreturn, it lets the bool methods end without a return value after the handler.
[[noreturn]] void rethrowFrom(const char *procedure)
{
    rethrowTraced(traceLine(libraryName, QStringLiteral("SimpleADO"), QString::fromLatin1(procedure)));
}

LockType lockTypeOf(int adoLockType)
{
    switch (adoLockType) {
    case 2: return LockType::Pessimistic;
    case 3: return LockType::Optimistic;
    case 4: return LockType::BatchOptimistic;
    // Covers 1, the default of OpenRecordset, and any number not listed.
    default: return LockType::ReadOnly;
    }
}

// A recordset that keeps its connection object alive for as long as anyone holds it.
std::shared_ptr<Recordset> newRecordset(const std::shared_ptr<Connection> &connection)
{
    // The connection is declared first and so destroyed last: the recordset goes while its
    // connection still exists.
    struct Held
    {
        std::shared_ptr<Connection> connection;
        Recordset recordset;
    };
    auto held = std::make_shared<Held>();
    held->connection = connection;
    // The returned pointer points at the recordset but shares ownership of the whole Held object,
    // and through it of the connection.
    return std::shared_ptr<Recordset>(held, &held->recordset);
}
} // namespace

// The recordset's initialiser uses m_connection, which works because the class declares
// m_connection before m_recordset.
SimpleADO::SimpleADO()
    : m_connection(std::make_shared<Connection>()), m_recordset(newRecordset(m_connection))
{
}

SimpleADO::~SimpleADO() = default;

void SimpleADO::setRecordset(std::shared_ptr<::kivo::Recordset> value)
{
    // RecordCount keeps its value; it is not taken from the new recordset.
    m_recordset = std::move(value);
}

bool SimpleADO::OpenConnection(const QString &argStrConnectionString)
{
    try {
        // The new string is stored before the open state is tested, so it is remembered even when
        // the call then throws.
        if (!argStrConnectionString.isEmpty())
            m_connectionString = argStrConnectionString;
        if (m_connection->isOpen())
            throw standardError(3705, adoSource);
        m_connection->open(m_connectionString);
        return true;
    } catch (...) {
        rethrowFrom("OpenConnection");
    }
}

bool SimpleADO::CloseConnection()
{
    try {
        if (!m_connection->isOpen())
            throw standardError(3704, adoSource);
        m_connection->close();
        return true;
    } catch (...) {
        rethrowFrom("CloseConnection");
    }
}

QString SimpleADO::countingStatement(const QString &query)
{
    // The whole query as a subquery counts exactly the rows it yields, whatever its clauses.
    // The line breaks keep a trailing "--" comment from swallowing the closing bracket.
    QString inner = query.trimmed();
    // Trimming after each cut also removes separated semicolons: "SELECT 1; ;" becomes "SELECT 1;"
    // and then "SELECT 1". A semicolon left inside the brackets would be a syntax error.
    while (inner.endsWith(u';'))
        inner = inner.chopped(1).trimmed();
    return QStringLiteral("SELECT COUNT(*) FROM (\n%1\n)").arg(inner);
}

bool SimpleADO::OpenRecordset(const QString &argStrQuery, int argIntCursorType, int argIntLockType,
                              const QVariantMap &params)
{
    Q_UNUSED(argIntCursorType)
    try {
        // Runs with the same parameters as the query itself. If counting fails, the previous count
        // and recordset are still in place.
        const QVariant count = m_connection->scalar(countingStatement(argStrQuery), params);
        m_recordCount = qint32(count.toLongLong());

        // A fresh object instead of reopening the old one, which callers may still hold and read.
        m_recordset = newRecordset(m_connection);
        m_recordset->open(*m_connection, argStrQuery, lockTypeOf(argIntLockType), params);
        return true;
    } catch (...) {
        rethrowFrom("OpenRecordset");
    }
}

bool SimpleADO::ExecuteCommand(const QString &argStrCommandText, const QVariantMap &params)
{
    try {
        m_connection->execute(argStrCommandText, params);
        return true;
    } catch (...) {
        rethrowFrom("ExecuteCommand");
    }
}

bool SimpleADO::BeginTransaction()
{
    try {
        // No state is tested here, unlike in commit and rollback; an error from the connection
        // gets the trace line like the others.
        m_connection->beginImmediate();
        return true;
    } catch (...) {
        rethrowFrom("BeginTransaction");
    }
}

bool SimpleADO::CommitTransaction()
{
    try {
        requireTransaction(*m_connection);
        m_connection->commit();
        return true;
    } catch (...) {
        rethrowFrom("CommitTransaction");
    }
}

bool SimpleADO::RollbackTransaction()
{
    try {
        // A rollback without an open transaction is an error, not a silent success, so error
        // handlers must know whether one was begun.
        requireTransaction(*m_connection);
        m_connection->rollback();
        return true;
    } catch (...) {
        rethrowFrom("RollbackTransaction");
    }
}

} // namespace kivo
