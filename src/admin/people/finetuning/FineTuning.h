#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {

class Connection;

// The done-flag columns of People in the fixed order of the tests, and their captions.
const QStringList &retestColumns();
const QStringList &retestCaptions();

// Writes a person's surname (its first " - " closed up), forename, date of birth and sex.
// Returns the number of rows changed: 0 when the person is no longer there. Throws DbError.
int savePersonalDetails(Connection &connection, const QString &studentCode, const QString &surname,
                        const QString &forename, const QString &dob, const QString &sex);

// Sets the done-flags of the tests at the given indexes (0 to 4) back to 0, so that they can be
// taken again; dates and results stay. Returns the number of rows changed. Throws DbError.
int allowRetests(Connection &connection, const QString &studentCode, const QList<int> &tests);

} // namespace kivo
