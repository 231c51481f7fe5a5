/*
 * Writes checked records to the database, all in one transaction. importRecords first does what
 * needs no write: it hashes the passwords, draws a User ID for each record and finds the groups
 * that are lacking. Then PupilWriter adds those groups and, for each record, a People row and a
 * row in each result table, through statements prepared once. An error leaves as an exception
 * before the commit, and the list of imported persons is returned only after it.
 */
#include "admin/people/import/PupilImport.h"

#include "common/Password.h"
#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "common/people/UserId.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

#include <QSet>

#include <memory>
#include <vector>

#include <sqlite3.h>

namespace kivo {

namespace {

// A write statement prepared once and run for row after row.
class RowWriter
{
public:
    // If preparing fails the constructor throws and the destructor does not run; nothing leaks,
    // since SQLite then leaves the statement null.
    RowWriter(sqlite3 *db, const QString &sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            detail::throwSqliteError(db, rc);
    }
    ~RowWriter() { sqlite3_finalize(m_stmt); }
    // Two copies would finalize the same statement twice.
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // Binds the values in order and runs the statement; the result code (SQLITE_DONE on success).
    int run(std::initializer_list<QVariant> values)
    {
        detail::countDataStatement();
        // A reset keeps the old bindings, so the caller must pass a value for every placeholder;
        // one left out would repeat the value of the row before.
        sqlite3_reset(m_stmt);
        int i = 0;
        for (const QVariant &v : values) {
            ++i;
            // Only an int is bound as a number; other values go in as UTF-8 text.
            if (v.typeId() == QMetaType::Int) {
                sqlite3_bind_int(m_stmt, i, v.toInt());
            } else {
                const QByteArray bytes = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because bytes is
                // gone before the statement runs.
                sqlite3_bind_text(m_stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(m_stmt);
        // Resetting at once leaves no statement active when the transaction commits. The result
        // code was saved first.
        sqlite3_reset(m_stmt);
        return rc;
    }
    // For statements where any failure must end the import; InsertPupil calls run for the People
    // row because it handles one kind of failure itself.
    void mustRun(std::initializer_list<QVariant> values)
    {
        const int rc = run(values);
        if (rc != SQLITE_DONE)
            detail::throwSqliteError(m_db, rc);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// A record made ready for the write transaction.
struct ReadyPupil
{
    // The User ID in it is provisional until InsertPupil has stored the row.
    ImportedPerson person;
    QString storedPassword;
};

// Every User ID in People and the result tables (rows left by deleted persons count), in capitals.
QSet<QString> usedStudentCodes(Connection &connection)
{
    QStringList tables{QStringLiteral("People")};
    tables << schema::resultTables();
    QSet<QString> codes;
    for (const QString &table : tables) {
        Recordset rows;
        rows.open(connection, QStringLiteral("SELECT StudentCode FROM %1").arg(quoteIdentifier(table)),
                  LockType::ReadOnly);
        // Codes are kept in capitals, and importRecords looks them up the same way, so "ab1" and
        // "AB1" count as the same ID.
        for (; !rows.eof(); rows.moveNext())
            codes.insert(rows.field(QStringLiteral("StudentCode")).toString().toUpper());
    }
    return codes;
}

// The groups of the records that the groups table lacks, each once (letter case blind), as first
// written in the file.
QStringList missingGroups(Connection &connection, const QList<ReadyPupil> &ready)
{
    QSet<QString> seen;
    QStringList missing;
    for (const ReadyPupil &r : ready) {
        const QString &group = r.person.group;
        // A group is looked up once however many records name it: "7B", "7b" and "8A" take two
        // queries, and "7B" keeps its spelling.
        if (seen.contains(group.toCaseFolded()))
            continue;
        seen.insert(group.toCaseFolded());
        // GroupName compares without regard to letter case (the column's collation).
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups WHERE GroupName = ?group"),
                              {{QStringLiteral("group"), group}}).toInt() == 0)
            missing << group;
    }
    return missing;
}

// The writes of the import transaction, each statement prepared once.
class PupilWriter
{
public:
    explicit PupilWriter(Connection &connection)
        : m_connection(connection),
          m_person(connection.handle(),
                   QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename, Sex, DOB, Reasoning, VerbalIQ, "
                                  "Reading, Spelling, Memory, Show_Name, Dob_as_pw, password, GroupName) "
                                  "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 1, ?, ?, ?)")),
          m_group(connection.handle(),
                  QStringLiteral("INSERT INTO KIVO_Groups (GroupName, Show_Name) SELECT ?1, 1 "
                                 "WHERE NOT EXISTS (SELECT 1 FROM KIVO_Groups WHERE GroupName = ?1)"))
    {
        // A RowWriter can be neither copied nor moved, so the vector holds pointers to them.
        for (const QString &table : schema::resultTables())
            m_results.emplace_back(std::make_unique<RowWriter>(
                connection.handle(), QStringLiteral("INSERT INTO %1 (StudentCode) VALUES (?)").arg(quoteIdentifier(table))));
    }

    // If the group has appeared since missingGroups looked, the statement inserts nothing and
    // still succeeds.
    void addGroup(const QString &group) { m_group.mustRun({group}); }

    // The People row, then a row in each result table.
    void InsertPupil(ReadyPupil &r)
    {
        const ImportRecord &rec = r.person.record;
        // A User ID taken since it was drawn (another workstation registering the same name
        // letters meanwhile) is drawn again.
        for (int attempt = 0;; ++attempt) {
            // The order must match the eight placeholders of the statement. The 1 or 0 goes to
            // Dob_as_pw and is 1 when the file gave no password.
            const int rc = m_person.run({r.person.studentCode, rec.surname, rec.forename, rec.sex, rec.dob,
                                         rec.password.isEmpty() ? 1 : 0, r.storedPassword, r.person.group});
            if (rc == SQLITE_DONE)
                break;
            // The low byte is the primary code, so extended codes count too: 2067, a unique
            // constraint, gives 19, SQLITE_CONSTRAINT. Ten new IDs are tried, eleven inserts in
            // all, before the error is thrown.
            if ((rc & 0xff) != SQLITE_CONSTRAINT || attempt >= 10)
                detail::throwSqliteError(m_connection.handle(), rc);
            // The new ID is checked against the database, not the set in importRecords, which was
            // filled before the transaction. It is stored in r, so the caller sees the final one.
            r.person.studentCode = Create_Unique_ID(rec.surnameAsRead, rec.forename, [this](const QString &code) {
                return studentCodeInUse(m_connection, code);
            });
        }
        // These rows come last because the User ID is settled only once the People row is in.
        for (const auto &result : m_results)
            result->mustRun({r.person.studentCode});
    }

private:
    Connection &m_connection;
    RowWriter m_person;
    RowWriter m_group;
    std::vector<std::unique_ptr<RowWriter>> m_results;
};

} // namespace

// One step for each record and one more for each password of its own. The progress numbers of
// importRecords rely on the same count.
int importSteps(const QList<ImportRecord> &records)
{
    int steps = int(records.size());
    for (const ImportRecord &r : records)
        steps += r.password.isEmpty() ? 0 : 1;
    return steps;
}

// The order matters: hashing and the lookups come before the transaction opens, so it spans little
// more than the inserts. The result keeps the order of the records.
QList<ImportedPerson> importRecords(Connection &connection, const QList<ImportRecord> &records,
                                    const std::function<void(int)> &progress)
{
    QStringList passwords;
    for (const ImportRecord &r : records)
        passwords.append(r.password);
    const QStringList stored = hashPasswords(passwords, progress);
    // With 30 records and 10 passwords this is 10, so the first row written reports step 11 and
    // the last step 40.
    const int hashed = importSteps(records) - int(records.size());

    QSet<QString> used = usedStudentCodes(connection);
    QList<ReadyPupil> ready;
    ready.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const ImportRecord &r = records.at(i);
        ReadyPupil p;
        p.person.record = r;
        p.person.group = r.group.isEmpty() ? QString::fromLatin1(schema::DefaultGroup) : r.group;
        p.person.studentCode = Create_Unique_ID(r.surnameAsRead, r.forename, [&used](const QString &code) {
            return used.contains(code.toUpper());
        });
        // Each new ID joins the set at once, so two people of the same name in one file get
        // different IDs.
        used.insert(p.person.studentCode.toUpper());
        p.storedPassword = stored.at(i);
        ready.append(p);
    }
    const QStringList groups = missingGroups(connection, ready);

    Transaction transaction(connection);
    // Declared after the transaction and so destroyed before it: if an insert throws, the
    // statements are finalized before the transaction object goes.
    PupilWriter writer(connection);
    for (const QString &group : groups)
        writer.addGroup(group);
    QList<ImportedPerson> imported;
    imported.reserve(ready.size());
    for (int i = 0; i < ready.size(); ++i) {
        writer.InsertPupil(ready[i]);
        // Copied after InsertPupil, which may have changed the User ID.
        imported.append(ready.at(i).person);
        if (progress)
            progress(hashed + i + 1);
    }
    transaction.commit();
    return imported;
}

} // namespace kivo
