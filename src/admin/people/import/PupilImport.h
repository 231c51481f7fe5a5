#pragma once

#include "admin/people/import/ImportRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {

class Connection;

// One record as it went into the database.
struct ImportedPerson
{
    ImportRecord record;
    QString studentCode;
    QString group; // "Universal" for an empty group field
};

// Hashes the passwords on all cores; an empty password stays empty. progress(done) is called on
// the calling thread while it waits. Throws std::runtime_error when a hash cannot be made.
QStringList hashPasswords(const QStringList &passwords, const std::function<void(int)> &progress = {});

// Writes one record: a User ID unused in People and the result tables, the People row with its
// login settings, the six empty result rows and, when the groups table lacks the group (in any
// letter case), the group's row. `storedPassword` is what goes into the password column.
// Throws DbError.
ImportedPerson InsertPupil(Connection &connection, const ImportRecord &record, const QString &storedPassword);

// Hashes the passwords, then writes every record in one transaction: all of them or, after any
// failure, none (the DbError or hashing error is thrown on). progress(done) counts the records
// made ready.
QList<ImportedPerson> importRecords(Connection &connection, const QList<ImportRecord> &records,
                                    const std::function<void(int)> &progress = {});

} // namespace kivo
