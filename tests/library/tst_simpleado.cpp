// The database wrapper: connections, row counts, commands and transactions.
#include "library/SimpleADO.h"
#include "library/TracedError.h"
#include "platform/db/ConnectionString.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kivo;

namespace {
// Runs the wrapper against one SQLite file, built once in a temporary folder, and checks
// connections, recordsets with their counts, commands, transactions and the errors raised. Each
// slot makes its own wrapper but shares that file, so a slot that changes rows has to put them
// back: counts and first codes elsewhere rest on the seeded rows. Error checks go through errorOf,
// which turns a thrown error into a value, and compare its last line with the prefix below plus
// the name of the method called.
const QString trace = QStringLiteral("VamorResearchLibrary.SimpleADO.");

// The error a call raises; fails the test when it raises none.
template <typename Call>
std::optional<TracedError> errorOf(Call call)
{
    // Only TracedError is caught; an exception of another type passes through to the calling slot.
    try {
        call();
    } catch (const TracedError &e) {
        return e;
    }
    // The empty optional is the only sign that nothing was thrown, so callers test the result with
    // QVERIFY before they dereference it.
    return std::nullopt;
}
} // namespace

class TestSimpleAdo : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, so the seeded database lasts for the
    // whole run.
    QTemporaryDir m_dir;
    QString m_database;

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the other slots, which could not work
        // without the folder and the tables.
        QVERIFY(m_dir.isValid());
        qputenv("KIVO_COMMON_APPDATA", m_dir.path().toUtf8());
        // An empty file is an empty SQLite database.
        m_database = m_dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
        // Opening for writing creates the file, which has to exist first: OpenConnection throws
        // for a missing path, as failuresCarryTheTraceLine shows.
        QFile f(m_database);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        SimpleADO ado;
        QVERIFY(ado.OpenConnection(connectionStringFor(m_database)));
        // The statements run in order, each table before its rows. People gets five rows, Red for
        // A1 and B2, Blue for C3, D4 and E5, and the counts expected in the other slots follow
        // from this split. The doubled apostrophe is SQL's way to store O'Neil.
        for (const char *sql : {
                 "CREATE TABLE Customer_Details (Product_Name TEXT, Institution TEXT, Admin_Password TEXT, "
                 "Xtra_Integer INTEGER)",
                 "INSERT INTO Customer_Details VALUES ('KIVOPLUS', 'Hill School', 'Beta,alpha', 0)",
                 "CREATE TABLE People (StudentCode TEXT, Surname TEXT, GroupName TEXT)",
                 "INSERT INTO People VALUES ('A1', 'Ames', 'Red'), ('B2', 'O''Neil', 'Red'), ('C3', 'Cole', 'Blue'),"
                 " ('D4', 'Dunn', 'Blue'), ('E5', 'Eyre', 'Blue')",
             })
            QVERIFY(ado.ExecuteCommand(QString::fromLatin1(sql)));
        QVERIFY(ado.CloseConnection());
    }

    void readsTheProductRowAsTheShellDoes()
    {
        SimpleADO ado;
        QCOMPARE(SimpleADO::Version(), QStringLiteral("1.0.5"));
        // Both getters must answer before anything is open: the count is 0 and the recordset is a
        // closed object, not a null pointer.
        QCOMPARE(ado.RecordCount(), 0);
        QVERIFY(!ado.Recordset()->isOpen());

        // The two-step way in: the string is stored first, and OpenConnection without an argument
        // then uses it.
        ado.setConnectionString(connectionStringFor(m_database));
        QVERIFY(ado.OpenConnection());
        QVERIFY(ado.OpenRecordset(QStringLiteral("SELECT * FROM Customer_Details WHERE Product_Name = 'KIVOPLUS'"), 0, 1));
        QCOMPARE(ado.RecordCount(), 1);
        const auto rs = ado.Recordset();
        // The comma is part of the stored text, so the field comes back whole and not split into a
        // list.
        QCOMPARE(rs->field(QStringLiteral("Admin_Password")).toString(), QStringLiteral("Beta,alpha"));
        QCOMPARE(rs->field(QStringLiteral("Institution")).toString(), QStringLiteral("Hill School"));
    }

    void recordCount_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstCode");

        QTest::newRow("whole table") << "SELECT * FROM People" << QVariantMap() << 5 << "A1";
        QTest::newRow("keyword in lower case, blanks after it") << "select StudentCode from    People where GroupName = 'Blue'"
                                                                << QVariantMap() << 3 << "C3";
        // Descending surnames run O'Neil, Eyre, Dunn, Cole, Ames, so B2 comes first; counting must
        // not disturb the order.
        QTest::newRow("order clause") << "SELECT * FROM People ORDER BY Surname DESC" << QVariantMap() << 5 << "B2";
        // The result has two rows, one per group, although n holds 3 for Blue and 2 for Red. Blue
        // comes first and its lowest code is C3.
        QTest::newRow("group by counts the groups")
            << "SELECT GroupName, COUNT(*) AS n, MIN(StudentCode) AS StudentCode FROM People GROUP BY GroupName"
            << QVariantMap() << 2 << "C3";
        // The first FROM belongs to the inner select, so cutting the text at the first FROM would
        // not give a usable count query.
        QTest::newRow("sub-query before the table")
            << "SELECT (SELECT COUNT(*) FROM Customer_Details) AS c, StudentCode FROM People WHERE GroupName = 'Red'"
            << QVariantMap() << 2 << "A1";
        QTest::newRow("line break before the keyword") << "SELECT *\nFROM\tPeople WHERE Surname LIKE 'D%'"
                                                       << QVariantMap() << 1 << "D4";
        // The marker is ?name in the text but plain name in the map, and the value needs no
        // doubled apostrophe.
        QTest::newRow("bound value with an apostrophe") << "SELECT * FROM People WHERE Surname = ?name"
                                                        << QVariantMap{{"name", "O'Neil"}} << 1 << "B2";
        // Pasted between quotes, this value would make the condition true for all five rows.
        // Bound, it is just a surname that no row has.
        QTest::newRow("bound value is not SQL") << "SELECT * FROM People WHERE Surname = ?name"
                                                << QVariantMap{{"name", "x' OR '1'='1"}} << 0 << "";
        // The count has to respect the limit, 2 and not 5, and cope with the closing semicolon,
        // which would be a syntax error inside a sub-select.
        QTest::newRow("limit clause") << "SELECT * FROM People LIMIT 2;" << QVariantMap() << 2 << "A1";
        QTest::newRow("no rows") << "SELECT * FROM People WHERE GroupName = 'Green'" << QVariantMap() << 0 << "";
    }

    void recordCount()
    {
        QFETCH(QString, query);
        QFETCH(QVariantMap, params);
        QFETCH(int, count);
        QFETCH(QString, firstCode);

        SimpleADO ado;
        QVERIFY(ado.OpenConnection(connectionStringFor(m_database)));
        QVERIFY(ado.OpenRecordset(query, SimpleADO::adOpenForwardOnly, 1, params));
        QCOMPARE(ado.RecordCount(), count);
        const auto rs = ado.Recordset();
        QVERIFY(rs->isOpen());
        QCOMPARE(rs->eof(), count == 0);
        // With no rows there is no current record to read, so the data rows that expect 0 leave
        // firstCode empty.
        if (count > 0)
            QCOMPARE(rs->field(QStringLiteral("StudentCode")).toString(), firstCode);
        // Walks the rows themselves to check the reported count against what really comes out.
        // Nothing above has moved the recordset, so the walk starts at the first row.
        int rows = 0;
        for (; !rs->eof(); rs->moveNext())
            ++rows;
        QCOMPARE(rows, count);
    }

    void failuresCarryTheTraceLine()
    {
        SimpleADO ado;
        const QString missing = m_dir.filePath(QStringLiteral("missing.mdb"));
        auto e = errorOf([&] { ado.OpenConnection(connectionStringFor(missing)); });
        QVERIFY(e);
        QCOMPARE(e->lines().last(), trace + QStringLiteral("OpenConnection"));
        // One line for the cause and one for the method that passed it on.
        QCOMPARE(e->lines().size(), 2);
        // SQLite by default creates a missing file on opening, so this makes sure the failed call
        // left no empty database behind.
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(ado.ConnectionString(), connectionStringFor(missing));

        e = errorOf([&] { ado.OpenConnection(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")); });
        QVERIFY(e);
        QCOMPARE(e->number(), 3706);
        QCOMPARE(e->lines().last(), trace + QStringLiteral("OpenConnection"));

        // Both opens above failed, so the wrapper is still closed and has nothing to close.
        e = errorOf([&] { ado.CloseConnection(); });
        QVERIFY(e);
        QCOMPARE(e->number(), 3704);
        QCOMPARE(e->description(), QStringLiteral("Operation is not allowed when the object is closed.\r\n") + trace + QStringLiteral("CloseConnection"));

        QVERIFY(ado.OpenConnection(connectionStringFor(m_database)));
        e = errorOf([&] { ado.OpenConnection(); });
        QVERIFY(e);
        QCOMPARE(e->number(), 3705);
        QCOMPARE(e->description(), QStringLiteral("Operation is not allowed when the object is open.\r\n") + trace + QStringLiteral("OpenConnection"));

        // A failed count leaves the last count and recordset in place.
        QVERIFY(ado.OpenRecordset(QStringLiteral("SELECT * FROM People WHERE GroupName = 'Red'")));
        const auto before = ado.Recordset();
        // An unknown table, a text that is no statement, and two statements in one call. The
        // recordset is compared as a pointer, so it must be the very same object afterwards.
        for (const char *bad : {"SELECT * FROM Nowhere", "SEL", "SELECT 1; DROP TABLE People"}) {
            e = errorOf([&] { ado.OpenRecordset(QString::fromLatin1(bad)); });
            QVERIFY2(e, bad);
            QCOMPARE(e->lines().size(), 2);
            QCOMPARE(e->lines().last(), trace + QStringLiteral("OpenRecordset"));
            QCOMPARE(ado.RecordCount(), 2);
            QCOMPARE(ado.Recordset(), before);
        }
        // Five rows show that the DROP TABLE above did not run.
        QVERIFY(ado.OpenRecordset(QStringLiteral("SELECT * FROM People")));
        QCOMPARE(ado.RecordCount(), 5);

        e = errorOf([&] { ado.ExecuteCommand(QStringLiteral("DELETE FROM Nowhere")); });
        QVERIFY(e);
        QCOMPARE(e->lines().last(), trace + QStringLiteral("ExecuteCommand"));

        // Each name is paired with its method so that the expected trace line can be built from
        // it. The connection is open here, so the missing transaction is what fails.
        for (const auto &[name, call] : std::initializer_list<std::pair<const char *, bool (SimpleADO::*)()>>{
                 {"CommitTransaction", &SimpleADO::CommitTransaction},
                 {"RollbackTransaction", &SimpleADO::RollbackTransaction}}) {
            e = errorOf([&] { (ado.*call)(); });
            QVERIFY2(e, name);
            QCOMPARE(e->description(), QStringLiteral("No transaction is active.\r\n") + trace + QString::fromLatin1(name));
        }
        QVERIFY(ado.CloseConnection());
        e = errorOf([&] { ado.BeginTransaction(); });
        QVERIFY(e);
        QCOMPARE(e->lines().last(), trace + QStringLiteral("BeginTransaction"));
    }

    void transactions()
    {
        SimpleADO ado;
        QVERIFY(ado.OpenConnection(connectionStringFor(m_database)));
        QVERIFY(ado.BeginTransaction());
        QVERIFY(ado.ExecuteCommand(QStringLiteral("INSERT INTO People VALUES (?c, 'Fox', 'Red')"), {{"c", "F6"}}));
        QVERIFY(ado.RollbackTransaction());
        QVERIFY(ado.OpenRecordset(QStringLiteral("SELECT * FROM People WHERE StudentCode = 'F6'")));
        QCOMPARE(ado.RecordCount(), 0);

        QVERIFY(ado.BeginTransaction());
        QVERIFY(ado.ExecuteCommand(QStringLiteral("UPDATE People SET GroupName = 'Green' WHERE StudentCode = 'E5'")));
        QVERIFY(ado.CommitTransaction());
        QVERIFY(ado.CloseConnection());

        // A second wrapper reads through its own connection, which shows that the commit reached
        // the file.
        SimpleADO other;
        QVERIFY(other.OpenConnection(connectionStringFor(m_database)));
        QVERIFY(other.OpenRecordset(QStringLiteral("SELECT * FROM People WHERE GroupName = 'Green'")));
        QCOMPARE(other.RecordCount(), 1);
        // Puts E5 back to Blue, since recordCount expects three Blue rows and no Green ones.
        QVERIFY(other.ExecuteCommand(QStringLiteral("UPDATE People SET GroupName = 'Blue' WHERE StudentCode = 'E5'")));
    }

    void recordsetOutlivesTheWrapper()
    {
        std::shared_ptr<Recordset> rs;
        {
            SimpleADO ado;
            QVERIFY(ado.OpenConnection(connectionStringFor(m_database)));
            QVERIFY(ado.OpenRecordset(QStringLiteral("SELECT * FROM People WHERE StudentCode = 'C3'"), 0, 3));
            // This shared pointer keeps the recordset alive when ado is destroyed at the end of
            // the block. The read and the update below must then work without the wrapper.
            rs = ado.Recordset();
        }
        QCOMPARE(rs->field(QStringLiteral("Surname")).toString(), QStringLiteral("Cole"));
        rs->setField(QStringLiteral("Surname"), QStringLiteral("Coles"));
        rs->update();

        // Reads back through a fresh connection, so the new surname must come from the file and
        // not from the values held in rs.
        SimpleADO check;
        QVERIFY(check.OpenConnection(connectionStringFor(m_database)));
        QVERIFY(check.OpenRecordset(QStringLiteral("SELECT Surname FROM People WHERE StudentCode = 'C3'")));
        QCOMPARE(check.Recordset()->field(QStringLiteral("Surname")).toString(), QStringLiteral("Coles"));
        QVERIFY(check.ExecuteCommand(QStringLiteral("UPDATE People SET Surname = 'Cole' WHERE StudentCode = 'C3'")));
    }
};

QTEST_MAIN(TestSimpleAdo)
#include "tst_simpleado.moc"
