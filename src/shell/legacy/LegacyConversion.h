#pragma once

#include "shell/legacy/LegacyResults.h"
#include "shell/legacy/OldDatabase.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

namespace kivo {
class ApplicationSetting;
class Connection;
}

// Converts a database of the older sibling product into its newer format: every person of the
// old [People] gets a new student code, a row in Ostra_People and an empty row in each result
// table of the person's test set; the results of every test the person took are copied in; then
// the converted database is copied to the new data file. The old database (a Jet 3/4 file or an
// SQLite file) is only read. Before anything is written, the old tables that the run needs must
// all be there; all rows are written in one transaction, and the new data file is made only
// after it has been committed. A failure before that commit leaves every file as it was; when
// only the copy fails, the rows stay in the converted database (rowsCommitted() says so). None
// of the three programs calls it; the kivo-convert command does.
class LegacyConversion
{
public:
    // One person of the old [People] table.
    struct Person
    {
        QVariant id; // the old pupil id, key of the old result tables
        QVariant surname;
        QVariant forename;
        QVariant sex;
        QVariant dob;
        qint16 testCode = 0;
        qint16 exportFlag = 0;
        QString comment;
        qint16 flags[3] = {0, 0, 0}; // flags A, B and C of the person's test set
        QString dates[3];
        float ages[3] = {0, 0, 0};
        QString studentCode;
    };

    explicit LegacyConversion(kivo::ApplicationSetting &settings);

    // The old database's file (the old product's fixed install folder does not exist here).
    // Writes into BaseDirectory/system/Ostra05ConversionDB.mdb, which must hold the empty target
    // tables, then copies it over BaseDirectory/system/Ostra05Data.mdb. Errors are raised as
    // kivo::TracedError with this class's trace lines.
    void Convert_Old_DataBase(const QString &oldDatabasePath);

    // The old database's format ("Jet 4", "SQLite", ...) of the last run.
    QString oldFormat() const { return m_oldFormat; }
    // How many result rows of each old table the last run copied, in the order first copied.
    const QList<QPair<QString, int>> &resultsCopied() const { return m_resultsCopied; }

    // Whether the last run committed its rows to the converted database, which it has done
    // when only the copy to the new data file failed.
    bool rowsCommitted() const { return m_rowsCommitted; }

    // The persons of the last run, in the old table's order, with their new codes.
    const std::vector<Person> &people() const { return m_people; }

    // Flag columns of a test set (TestCode 1, 2 or 3); empty for any other code.
    static QStringList flagColumns(qint16 testCode);
    // The result tables that get an empty row, in the order written.
    static QStringList blankResultTables(qint16 testCode);

private:
    // An old result table with its rows found by pupil id (the first row of each id).
    struct OldResults
    {
        kivo::legacy::OldTable table;
        QHash<QString, int> rowOfPupil;
    };

    void Load_Old_People(kivo::legacy::OldDatabase &oldDb);
    void requireOldTables(kivo::legacy::OldDatabase &oldDb);
    void Create_New_People(kivo::Connection &newDb);
    void Convert_Test_Results(kivo::legacy::OldDatabase &oldDb, kivo::Connection &newDb);
    void Create_Student_Code(const QVariant &surname, const QVariant &forename);
    void Add_Converted_Person(kivo::Connection &newDb, const Person &person);
    void Add_Blank_Result_Rows(kivo::Connection &newDb, const Person &person);
    void convertResult(kivo::legacy::OldDatabase &oldDb, kivo::Connection &newDb, kivo::legacy::OldTest test,
                       const Person &person);
    const OldResults &oldResults(kivo::legacy::OldDatabase &oldDb, const QString &table);
    void countCopied(const QString &table);

    kivo::ApplicationSetting &m_settings;
    std::vector<Person> m_people;
    QString m_currentCode;
    QSet<QString> m_codesInUse;
    QString m_oldFormat;
    QHash<QString, OldResults> m_oldResults;
    QList<QPair<QString, int>> m_resultsCopied;
    bool m_rowsCommitted = false;
};
