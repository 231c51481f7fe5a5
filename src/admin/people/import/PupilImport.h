#pragma once

#include "admin/people/import/ImportRules.h"

#include <QList>
#include <QString>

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

// The steps of an import that progress counts: a hash for each record with a password, then a
// row for each record.
int importSteps(const QList<ImportRecord> &records);

// Imports the records, all of them or, after any failure, none (the DbError or hashing error is
// thrown on). Everything slow happens before the write transaction: the passwords are hashed on
// all cores, the User IDs drawn (unused in People and the result tables, and within the file) and
// the missing groups found. The transaction then only writes: per record (`InsertPupil`) the People
// row with its login settings and the six empty result rows, and a row for each group that the
// groups table lacks (in any letter case). progress(done) counts importSteps, on the calling thread.
QList<ImportedPerson> importRecords(Connection &connection, const QList<ImportRecord> &records,
                                    const std::function<void(int)> &progress = {});

} // namespace kivo
