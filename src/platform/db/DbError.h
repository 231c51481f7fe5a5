#pragma once

#include <QString>

#include <stdexcept>

namespace kivo {

// An error of the database layer: the number, source and description that the error box of
// ado_Open shows. SQLite's own errors carry its result code and the source "SQLite"; the
// layer's own checks use the numbers below and the source "KivoDb".
class DbError : public std::runtime_error
{
public:
    enum Number {
        NoCurrentRow = 3021,       // at the end of the rows, or on a deleted row
        ReadOnlyRecordset = 3251,  // a write through a recordset that was not opened for writing
        FieldNotFound = 3265,      // no field of that name
        ObjectClosed = 3704,       // the recordset or connection is not open
        BadConnectionString = 3706,
        MissingParameter = 3708,   // a ?marker without a value
        NotUpdatable = 3219,       // the rows do not come from one table, or the row has gone
        WriteConflict = 3197,      // the row was changed by someone else after it was read
    };

    DbError(int number, const QString &source, const QString &description);

    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

} // namespace kivo
