/*
 * Opens a connection and a recordset in nine numbered steps, so that a failure can be answered by
 * repeating or skipping that one step. Both objects exist from construction on; ado_Open replaces
 * them, ado_Close closes them, and the two counts walk the recordset row by row.
 */
#include "common/AdoHelpers.h"

#include "common/DbUi.h"
#include "platform/db/DbError.h"

namespace kivo {

namespace {

// The arrow with hourglass that a Retry or Ignore puts up while the open goes on; taken down
// when ado_Open returns, whichever way.
class HourglassAfterAnswer
{
public:
    void show()
    {
        dbUi().setPointer(DbPointer::ArrowHourglass);
        m_shown = true;
    }
    void hide()
    {
        dbUi().setPointer(DbPointer::Default);
        m_shown = false;
    }
    ~HourglassAfterAnswer()
    {
        // Resets only a pointer that show() put up, so an open without any failure leaves the
        // pointer alone.
        if (m_shown)
            dbUi().setPointer(DbPointer::Default);
    }

private:
    bool m_shown = false;
};

} // namespace

AdoPair::AdoPair()
    : m_cn(std::make_unique<Connection>())
    , m_rs(std::make_unique<Recordset>())
{
}

AdoPair::~AdoPair()
{
    ado_Close();
}

void AdoPair::ado_Open(const QString &strConnection, const QString &strSQL, const QString &strLockType,
                       const QVariantMap &params)
{
    QString connectionString;
    QString lockCopy;
    // This value stands if reading the lock name fails in step 6 and the failure is ignored.
    LockType lock = LockType::ReadOnly;
    QString source;
    HourglassAfterAnswer pointer;

    // The step number outlives each pass, which is what lets the handler choose where to resume.
    // If step 3 fails and is ignored, steps 4 to 7 still run, and step 8 then raises an error of
    // its own because the connection is not open.
    int step = 1;
    while (step <= 9) {
        try {
            switch (step) {
            case 1: // a new connection, the old pair released
                // The recordset goes before the connection it was opened on.
                m_rs->close();
                m_rs = std::make_unique<Recordset>();
                m_cn = std::make_unique<Connection>();
                break;
            case 2:
                connectionString = strConnection;
                break;
            case 3:
                m_cn->open(connectionString);
                break;
            case 4:
                m_rs = std::make_unique<Recordset>();
                break;
            case 5:
                lockCopy = strLockType;
                break;
            case 6:
                lock = lockTypeFromName(lockCopy);
                break;
            case 7:
                source = strSQL;
                break;
            case 8:
                if (!m_cn->isOpen())
                    throw DbError(DbError::ObjectClosed, QStringLiteral("KivoDb"),
                                  QStringLiteral("The connection is not open"));
                break;
            case 9:
                m_rs->open(*m_cn, source, lock, params);
                break;
            }
            // Skipped when a step throws, so Retry finds the number unchanged and runs the same
            // step again.
            ++step;
        } catch (const DbError &error) {
            pointer.hide();
            switch (showDbErrorBox(error)) {
            case AdoBoxAnswer::Abort:
                return; // only when a test keeps the program alive
            case AdoBoxAnswer::Retry:
                pointer.show();
                break;
            case AdoBoxAnswer::Ignore:
                pointer.show();
                ++step;
                break;
            }
        }
    }
}

void AdoPair::ado_Close()
{
    // The reverse of the opening order. The destructor comes here too, so this also runs on a pair
    // that was already closed or never opened.
    m_rs->close();
    m_cn->close();
}

void AdoPair::ado_RSCount(qint64 &intNoOfRecords)
{
    intNoOfRecords = 0;
    try {
        m_rs->moveFirst();
        while (!m_rs->eof()) {
            ++intNoOfRecords;
            m_rs->moveNext();
        }
        m_rs->moveFirst();
    } catch (const DbError &) {
        // The count reached so far stands.
    }
}

void AdoPair::ado_RSCount(qint16 &intNoOfRecords)
{
    intNoOfRecords = 0;
    try {
        m_rs->moveFirst();
        while (!m_rs->eof()) {
            // With 40000 rows the count ends at 32767 and the recordset stays on row 32768.
            // Exactly 32767 rows end the loop normally and the recordset is moved back.
            if (intNoOfRecords == 32767)
                return; // one more would overflow: the count stops where it is
            ++intNoOfRecords;
            m_rs->moveNext();
        }
        m_rs->moveFirst();
    } catch (const DbError &) {
    }
}

} // namespace kivo
