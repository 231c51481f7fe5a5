/*
 * Builds the SQL text of the working and image databases and runs it to create them. The statement
 * lists are the one source for both jobs: the table-name lists are cut out of the same CREATE
 * TABLE texts that the create functions run, each list inside one transaction. The wide result
 * tables are put together from runs of numbered columns. The groups table and its first row have
 * functions of their own because the version upgrade runs the same two statements on an existing
 * database.
 */
#include "common/Schema.h"

#include "platform/db/Connection.h"

namespace kivo::schema {

namespace {

// "prefix1 TYPE, prefix2 TYPE, ..." for numbered result columns.
QString numbered(const QString &prefix, int last, const QString &type)
{
    // Prefix "R", last 3 and type "INTEGER" give "R1 INTEGER, R2 INTEGER, R3 INTEGER". Numbering
    // starts at 1; a last below 1 gives empty text, which would leave a stray comma in the CREATE
    // TABLE text.
    QStringList columns;
    for (int n = 1; n <= last; ++n)
        columns << QStringLiteral("%1%2 %3").arg(prefix).arg(n).arg(type);
    return columns.join(QStringLiteral(", "));
}

// UNIQUE allows one row per person in each result table, and NOCASE makes "ab1" and "AB1" the same
// code. The column groups follow in the order given, and at least one is needed for the SQL to be
// valid.
QString resultTable(const QString &name, const QStringList &columnGroups)
{
    return QStringLiteral("CREATE TABLE %1 (StudentCode TEXT(12) NOT NULL UNIQUE COLLATE NOCASE, %2)")
        .arg(name, columnGroups.join(QStringLiteral(", ")));
}

} // namespace

const QStringList &resultTables()
{
    // Kept by hand: the names must match the resultTable() calls in workingDatabaseStatements(),
    // and a result table added only there would not appear here. The list is built once, so the
    // returned reference stays valid.
    static const QStringList tables{QStringLiteral("Reasoning"),         QStringLiteral("VerbalIQ"),
                                    QStringLiteral("VerbalIQ_Times"),    QStringLiteral("Word_Construction"),
                                    QStringLiteral("Word_Recognition"),  QStringLiteral("DigitSpan")};
    return tables;
}

QString groupsTableStatement()
{
    return QStringLiteral("CREATE TABLE KIVO_Groups (GroupID NUMBER, GroupName TEXT(50) COLLATE NOCASE, "
                          "Password TEXT(50) NULL, Dob_as_pw NUMBER, Show_Name NUMBER, XtraField TEXT(50))");
}

QString universalGroupStatement()
{
    // The group name is written out here, in the default of People.GroupName and in DefaultGroup;
    // the three must stay equal, or a person given the default group would have no matching group
    // row.
    return QStringLiteral("INSERT INTO KIVO_Groups (GroupID, GroupName, Password, Dob_as_pw, Show_Name, XtraField) "
                          "VALUES (1, 'Universal', '', 1, 1, '')");
}

QStringList workingDatabaseStatements()
{
    QStringList s;
    // Done-flags default to 0: rows added without them read as "still to do". Dates of birth
    // are "dd/mm/yy" text, the test dates ISO text.
    s << QStringLiteral(
        "CREATE TABLE People ("
        "StudentCode TEXT(12) NOT NULL UNIQUE COLLATE NOCASE, "
        "Surname TEXT(50) COLLATE NOCASE, Forename TEXT(50) COLLATE NOCASE, Sex TEXT(1), DOB TEXT(8), "
        "Reasoning INTEGER DEFAULT 0, VerbalIQ INTEGER DEFAULT 0, Reading INTEGER DEFAULT 0, "
        "Spelling INTEGER DEFAULT 0, Memory INTEGER DEFAULT 0, "
        "Reasoning_Date TEXT, VerbalIQ_Date TEXT, Reading_Date TEXT, Spelling_Date TEXT, Memory_Date TEXT, "
        "Comment TEXT(2000), "
        "Show_Name NUMBER DEFAULT 1, GroupName TEXT(50) COLLATE NOCASE DEFAULT 'Universal', "
        "password TEXT(50) NULL, Dob_as_pw NUMBER DEFAULT 1)");
    s << groupsTableStatement();
    s << QStringLiteral("CREATE TABLE Customer_Details (Product_Name TEXT(50), Institution TEXT(255), "
                        "Admin_Password TEXT, Xtra_Integer INTEGER)");
    // One Item_ and one T column for each number from 1 to 56, so 114 columns with the code and
    // the overall time.
    s << resultTable(QStringLiteral("Reasoning"),
                     {numbered(QStringLiteral("Item_"), 56, QStringLiteral("TEXT(3)")),
                      numbered(QStringLiteral("T"), 56, QStringLiteral("INTEGER")), QStringLiteral("TestOverallTime TEXT")});
    // 2 x 102 numbered columns and the code make 205; the 102 Time columns stand in the next
    // table, which has the same StudentCode key.
    s << resultTable(QStringLiteral("VerbalIQ"), {numbered(QStringLiteral("Requested"), 102, QStringLiteral("TEXT(50)")),
                                                  numbered(QStringLiteral("Chosen"), 102, QStringLiteral("TEXT(50)"))});
    s << resultTable(QStringLiteral("VerbalIQ_Times"), {numbered(QStringLiteral("Time"), 102, QStringLiteral("INTEGER"))});
    // Both word tables share this layout of 98 columns (the code, 2 x 48 numbered ones and
    // Practices), so a change here alters both.
    for (const QString &word : {QStringLiteral("Word_Construction"), QStringLiteral("Word_Recognition")}) {
        s << resultTable(word, {numbered(QStringLiteral("R"), 48, QStringLiteral("INTEGER")),
                                numbered(QStringLiteral("T"), 48, QStringLiteral("INTEGER")),
                                QStringLiteral("Practices INTEGER")});
    }
    s << resultTable(QStringLiteral("DigitSpan"),
                     {numbered(QStringLiteral("R"), 16, QStringLiteral("TEXT(20)")),
                      numbered(QStringLiteral("C"), 16, QStringLiteral("TEXT(20)")),
                      numbered(QStringLiteral("T"), 16, QStringLiteral("INTEGER")), QStringLiteral("TestOverallTime TEXT"),
                      QStringLiteral("Number_of_practices TEXT")});
    // Item banks and norms: read in table order (rowid), never written by the programs.
    s << QStringLiteral("CREATE TABLE Reasoning_Items (URL_to_grid_picture TEXT, URL_to_button_1 TEXT, "
                        "URL_to_button_2 TEXT, URL_to_button_3 TEXT, URL_to_button_4 TEXT, URL_to_button_5 TEXT, "
                        "URL_to_button_6 TEXT, Correct_answer_button INTEGER, P_Value REAL)");
    s << QStringLiteral("CREATE TABLE WordRecognitionItems (Target_word TEXT, Distractor1 TEXT, Distractor2 TEXT, "
                        "Distractor3 TEXT, Distractor4 TEXT)");
    s << QStringLiteral("CREATE TABLE WordConstructionItems (Syllable1 TEXT, Syllable2 TEXT, Syllable3 TEXT, "
                        "extra1 TEXT, extra2 TEXT, extra3 TEXT, extra4 TEXT, extra5 TEXT, extra6 TEXT)");
    // The brackets are needed because the column name holds a blank; queries that name this column
    // must quote it too.
    s << QStringLiteral("CREATE TABLE VerbalIQ_Items (bmp_1 TEXT, bmp_2 TEXT, [Link word] TEXT, Dist1 TEXT, "
                        "Dist2 TEXT, Dist3 TEXT, Dist4 TEXT, Dist5 TEXT)");
    s << QStringLiteral("CREATE TABLE Age16_Norms (Score NUMERIC, Centile INTEGER, SS INTEGER)");
    return s;
}

QStringList imageDatabaseStatements()
{
    return {QStringLiteral("CREATE TABLE VIQ_Indeces_Table (ID1 INTEGER, ID2 INTEGER)"),
            QStringLiteral("CREATE TABLE images (id INTEGER, data BLOB)")};
}

namespace {
QStringList tablesOf(const QStringList &statements)
{
    QStringList names;
    for (const QString &statement : statements) {
        // Split at single blanks, "CREATE TABLE People (..." has CREATE as part 0, TABLE as part 1
        // and People as part 2. Each statement must therefore keep this form, with one blank
        // before the bracket: "IF NOT EXISTS" or a CREATE INDEX would put a wrong name in the
        // list.
        QString name = statement.section(QLatin1Char(' '), 2, 2);
        names << name;
    }
    return names;
}
} // namespace

QStringList workingDatabaseTables()
{
    // Builds the statements only to read their names; no database is touched.
    return tablesOf(workingDatabaseStatements());
}

QStringList imageDatabaseTables()
{
    return tablesOf(imageDatabaseStatements());
}

void createWorkingDatabase(Connection &connection, const QString &adminPasswordText)
{
    Transaction transaction(connection);
    // The statements have no IF NOT EXISTS, so a table that is already there makes its statement
    // fail. An error thrown here leaves the function before commit() is reached.
    for (const QString &statement : workingDatabaseStatements())
        connection.execute(statement);
    // The password text goes into the column as given, with no hashing here. Product_Name gets the
    // same constant that productRow::parameters() looks for, which is how the row is found later.
    connection.execute(QStringLiteral("INSERT INTO Customer_Details (Product_Name, Institution, Admin_Password, "
                                      "Xtra_Integer) VALUES (?code, '', ?password, 0)"),
                       {{QStringLiteral("code"), QString::fromLatin1(ProductCode)},
                        {QStringLiteral("password"), adminPasswordText}});
    connection.execute(universalGroupStatement());
    transaction.commit();
}

void createImageDatabase(Connection &connection)
{
    Transaction transaction(connection);
    // Only the two tables are made; unlike the working database, no first rows are written.
    for (const QString &statement : imageDatabaseStatements())
        connection.execute(statement);
    transaction.commit();
}

} // namespace kivo::schema
