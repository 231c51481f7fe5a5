/*
 * Exercises DeletionScreen against a real database file and checks both what the widgets show and
 * which rows are left in the tables. Before a test the file is rebuilt with four people, and the
 * screen is then opened on it through the connection string in the shared admin state. Helpers
 * find widgets by object name, click them and read the list back, while the row and group counts
 * come from separate connections, so they report what was stored and not what the screen believes.
 * Confirmation prompts are scripted: an answer is queued before the click that raises the
 * question, and the recorded prompts are examined afterwards.
 */
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/people/delete/DeletionScreen.h"
#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Prompt.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>
#include <QTreeWidget>

using kivo::Prompt;
using kivo::PromptAnswer;

namespace {

// A person made by addPerson() has one row in each of these tables, so with the four people from
// init() the count is 4 in every one, and a complete deletion lowers them all together.
const QStringList kAllTables{"People", "Reasoning", "VerbalIQ", "VerbalIQ_Times", "Word_Construction",
                             "Word_Recognition", "DigitSpan"};

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, and again for each data row, so
// the slots do not depend on one another's rows or on their order.
class TestDelete : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsGroupsAndEveryone();
    void questionFollowsTheSelection_data();
    void questionFollowsTheSelection();
    void deletesTheSelectedWithAllTheirRows();
    void failedDeletionLeavesThePersonWholeAndSays();
    void groupMembersGoWithTheirResultsThenTheGroupCanBeDisbanded();
    void allGroupsEmptiesPeopleButKeepsGroups();
    void protectedGroupsAreNotDisbanded();
    void groupNamedAllGroupsDeletesOnlyItsMembers();
    void namesBeyondZAndEveryGroupAreListed();
    void listCommandsShowTheirOwnPictures();

private:
    void addPerson(const QString &code, const QString &surname, const QString &forename, const QString &group);
    void openScreen();
    void click(const char *name);
    void choose(const QString &group);
    void select(const QStringList &codes);
    QStringList listed();
    // An empty code counts the whole table; otherwise just the rows of that person are counted.
    int rows(const QString &table, const QString &code = QString());
    QStringList groups();
    // Looks the widget up by object name and type below the open screen. The result is null if
    // either does not match, and m_form must already be set by openScreen().
    template<typename T = QWidget>
    T *child(const char *name) { return m_form->findChild<T *>(QString::fromLatin1(name)); }

    // Lives as long as the test object, so the database path is the same for all tests and init()
    // has to replace the file.
    QTemporaryDir m_tmp;
    QString m_db;
    // Owned here without a parent widget; openScreen() replaces it and cleanup() deletes it.
    DeletionScreen *m_form = nullptr;
};

void TestDelete::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    // The previous test's file is still at this path; its people and groups would otherwise leak
    // into the next test.
    QFile::remove(m_db);
    // Leaves an empty file on disk. The temporary QFile closes at the end of the statement, before
    // the connection opens the same path.
    QFile(m_db).open(QIODevice::WriteOnly);
    {
        // The inner block ends this connection before addPerson() opens its own on the same file.
        kivo::Connection c;
        c.openFile(m_db);
        kivo::schema::createWorkingDatabase(c, QString());
        // Takes GroupID 2 because 1 belongs to Universal, which the tests find in the table
        // without an insert here.
        c.execute("INSERT INTO KIVO_Groups (GroupID, GroupName, Dob_as_pw, Show_Name) VALUES (2, 'Year 7', 1, 1)");
    }
    // The four are added out of alphabetical order, so a sorted list cannot come from insertion
    // order. The apostrophe in O'Neill would end a string literal early if the name were pasted
    // into SQL text.
    addPerson("ONEPAT123ABC", "O'Neill", "Pat", "Universal");
    addPerson("SMIANN001ABC", "Smith", "Ann", "Year 7");
    addPerson("BROAMY482KQZ", "Brown", "Amy", "year 7"); // another letter case, same group
    addPerson("JONBEN777XYZ", "Jones", "Ben", "Universal");
    // The admin state is shared across tests, so it is reset first and the connection string set
    // afterwards; in the other order the reset could wipe it.
    resetAdminState();
    adminState().dataConnectionString = kivo::connectionStringFor(m_db);
    Prompt::setScripted(true);
    // Tests compare the number of recorded prompts, so those of an earlier test must not be
    // counted.
    Prompt::clearShown();
}

void TestDelete::cleanup()
{
    delete m_form;
    // Cleared so that the delete in the next openScreen() meets a null pointer, which is harmless,
    // and not a dangling one.
    m_form = nullptr;
}

void TestDelete::addPerson(const QString &code, const QString &surname, const QString &forename, const QString &group)
{
    kivo::Connection c;
    c.openFile(m_db);
    kivo::NewPerson p;
    p.StudentCode = code;
    p.Surname = surname;
    p.Forename = forename;
    // Sex and date of birth are the same for everybody, as no test here looks at them.
    p.Sex = "F";
    p.DOB = "01/02/90";
    p.GroupName = group;
    kivo::createPersonWithResultRows(c, p);
}

// Call it after the test has put its extra rows in the file and set the admin state, as the tests
// below do. A second call in one test replaces the first screen.
void TestDelete::openScreen()
{
    delete m_form;
    m_form = new DeletionScreen;
}

// The mouse event goes to the caption inside the HotLabel, since QTest delivers it to exactly the
// widget it is given. A failed check returns from this helper alone; the calling test goes on with
// the failure recorded.
void TestDelete::click(const char *name)
{
    HotLabel *h = child<HotLabel>(name);
    QVERIFY2(h, name);
    QWidget *caption = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
    QVERIFY(caption);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(2, 2));
}

void TestDelete::choose(const QString &group)
{
    auto *combo = child<QComboBox>("Combo1");
    // Gives the first entry with this text, so of two entries with the same name the later one
    // cannot be reached through choose().
    const int i = combo->findText(group, Qt::MatchExactly);
    QVERIFY2(i >= 0, qPrintable(group));
    combo->setCurrentIndex(i);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // sent by hand to imitate the user.
    emit combo->activated(i);
}

// Adds to the current selection and does not clear it first. Codes that are not in the list are
// passed over silently.
void TestDelete::select(const QStringList &codes)
{
    auto *list = child<QTreeWidget>("ListView1");
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (codes.contains(list->topLevelItem(r)->text(3)))
            list->topLevelItem(r)->setSelected(true);
}

// Turns each row into one string, such as "Brown|Amy|year 7|BROAMY482KQZ", from top to bottom, so
// a single comparison checks contents and order. The code in column 3 is also what select()
// matches on.
QStringList TestDelete::listed()
{
    QStringList out;
    auto *list = child<QTreeWidget>("ListView1");
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = list->topLevelItem(r);
        out << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|');
    }
    return out;
}

int TestDelete::rows(const QString &table, const QString &code)
{
    kivo::Connection c;
    c.openFile(m_db);
    if (code.isEmpty())
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    // A table name cannot be a bound parameter, so it is put into the text, while the code is
    // bound as a value.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StudentCode = ?c").arg(table), {{"c", code}}).toInt();
}

QStringList TestDelete::groups()
{
    kivo::Connection c;
    c.openFile(m_db);
    QStringList out;
    const int n = c.scalar("SELECT COUNT(*) FROM KIVO_Groups").toInt();
    // scalar() yields one value per query, so the names are fetched one at a time by offset: with
    // two groups, offset 0 gives Universal and offset 1 gives Year 7. Ordering by rowid keeps the
    // result steady between calls.
    for (int i = 0; i < n; ++i)
        out << c.scalar("SELECT GroupName FROM KIVO_Groups ORDER BY rowid LIMIT 1 OFFSET ?o", {{"o", i}}).toString();
    return out;
}

void TestDelete::listsGroupsAndEveryone()
{
    openScreen();
    auto *combo = child<QComboBox>("Combo1");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    QCOMPARE(entries, (QStringList{"ALL GROUPS", "Universal", "Year 7"}));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(listed(), (QStringList{"Brown|Amy|year 7|BROAMY482KQZ", "Jones|Ben|Universal|JONBEN777XYZ",
                                    "O'Neill|Pat|Universal|ONEPAT123ABC", "Smith|Ann|Year 7|SMIANN001ABC"}));
    auto *list = child<QTreeWidget>("ListView1");
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Group/Class"));
    // Label7 counts the people listed and Label5 those selected; the checks below follow both as
    // the group and the selection change.
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("0"));
    QCOMPARE(child<HotLabel>("HotLabel5")->Caption(), QStringLiteral("Delete all from Group"));

    // A group lists its members whatever the letter case they were stored with.
    choose("Year 7");
    QCOMPARE(listed(), (QStringList{"Brown|Amy|year 7|BROAMY482KQZ", "Smith|Ann|Year 7|SMIANN001ABC"}));
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("2"));

    click("HotLabel3"); // Select all
    // Select all reaches just the two people listed for the group, not the four in the table.
    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("2"));
    click("HotLabel4"); // Clear all
    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("0"));
}

void TestDelete::questionFollowsTheSelection_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("question");
    // An empty question stands for no prompt at all, which the test checks separately.
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("one") << QStringList{"JONBEN777XYZ"}
                         << "Are you sure you wish to delete this individual? - (this is irreversible)";
    // From two people on the wording turns plural and carries the number; one person gets the
    // singular sentence without a number.
    QTest::newRow("three") << QStringList{"JONBEN777XYZ", "SMIANN001ABC", "BROAMY482KQZ"}
                           << "Are you sure you wish to delete these 3 individuals? - (this is irreversible)";
}

void TestDelete::questionFollowsTheSelection()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, question);
    openScreen();
    select(codes);
    QCOMPARE(child<QLabel>("Label5")->text(), QString::number(codes.size()));
    // Queued before the click, because the prompt is raised and answered while the click is being
    // handled.
    Prompt::queueAnswer(PromptAnswer::No);
    click("HotLabel2");
    const auto shown = Prompt::shown();
    if (question.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Deleting Records from Database - CAUTION!"));
        QCOMPARE(shown[0].text, question);
        QCOMPARE(shown[0].buttons, kivo::PromptButtons::YesNo);
    }
    // Nothing answered Yes: every row stays.
    for (const QString &t : kAllTables)
        QCOMPARE(rows(t), 4);
}

void TestDelete::deletesTheSelectedWithAllTheirRows()
{
    openScreen();
    select({"ONEPAT123ABC", "SMIANN001ABC"});
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel2");
    // Just the question was shown; a failed deletion would have added a second message, as the
    // next test expects.
    QCOMPARE(Prompt::shown().size(), 1);
    for (const QString &t : kAllTables) {
        QCOMPARE(rows(t, "ONEPAT123ABC"), 0);
        QCOMPARE(rows(t, "SMIANN001ABC"), 0);
        // Four people less two leaves two rows per table, so nobody else's results went with them.
        QCOMPARE(rows(t), 2);
    }
    QCOMPARE(groups(), (QStringList{"Universal", "Year 7"}));
    QCOMPARE(listed(), (QStringList{"Brown|Amy|year 7|BROAMY482KQZ", "Jones|Ben|Universal|JONBEN777XYZ"}));
    // Compared with the list's real selection and not with a fixed number, so the test does not
    // settle whether a row is selected after the list is read again.
    QCOMPARE(child<QLabel>("Label5")->text(), QString::number(child<QTreeWidget>("ListView1")->selectedItems().size()));
}

void TestDelete::failedDeletionLeavesThePersonWholeAndSays()
{
    {
        kivo::Connection c;
        c.openFile(m_db);
        // The trigger is stored in the file, so it also acts on the screen's own connection. In
        // SQLite, ABORT undoes just the failing statement; rows of this person already removed
        // from other tables return only through a rollback of the whole deletion.
        c.execute("CREATE TRIGGER stop BEFORE DELETE ON DigitSpan WHEN old.StudentCode = 'SMIANN001ABC' "
                  "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    openScreen();
    select({"SMIANN001ABC", "JONBEN777XYZ"});
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel2");
    for (const QString &t : kAllTables) {
        QCOMPARE(rows(t, "SMIANN001ABC"), 1); // the People row went back with the rest
        QCOMPARE(rows(t, "JONBEN777XYZ"), 0); // the next one still went
    }
    const auto shown = Prompt::shown();
    // The first prompt is the question, the second reports the one person who could not be
    // deleted.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, QStringLiteral("1 individual(s) could not be deleted; they are still listed."));
    QVERIFY(listed().contains("Smith|Ann|Year 7|SMIANN001ABC"));
}

// The same button does two jobs: with members in the chosen group it deletes them, and with none
// it offers to disband the group. The caption tells which one applies.
void TestDelete::groupMembersGoWithTheirResultsThenTheGroupCanBeDisbanded()
{
    openScreen();
    choose("Year 7");
    QCOMPARE(child<HotLabel>("HotLabel5")->Caption(), QStringLiteral("Delete all from Group"));
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel5");
    auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Delete Pupils in Group"));
    QCOMPARE(shown[0].text,
             QStringLiteral("Are you sure you wish to delete these 2 individuals? - (this is irreversible)"));
    for (const QString &t : kAllTables) {
        QCOMPARE(rows(t, "SMIANN001ABC"), 0);
        QCOMPARE(rows(t, "BROAMY482KQZ"), 0);
        QCOMPARE(rows(t), 2);
    }
    QCOMPARE(groups(), (QStringList{"Universal", "Year 7"}));
    QVERIFY(listed().isEmpty());
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("0"));
    // With nobody listed there is nothing to select or delete, so these three commands are
    // switched off.
    for (const char *name : {"HotLabel2", "HotLabel3", "HotLabel4"})
        QVERIFY2(!child<HotLabel>(name)->isEnabled(), name);

    // Chosen again, the empty group can be disbanded.
    choose("Year 7");
    QCOMPARE(child<HotLabel>("HotLabel5")->Caption(), QStringLiteral("Disband Group"));
    // Drops the earlier question, so that index 0 below is the disbanding one.
    Prompt::clearShown();
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel5");
    shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Empty Group"));
    QCOMPARE(shown[0].text, QStringLiteral("The group chosen is empty. Do you wish to disband the group?"));
    QCOMPARE(groups(), (QStringList{"Universal"}));
    auto *combo = child<QComboBox>("Combo1");
    // ALL GROUPS and Universal remain, and the screen falls back to the first entry, which lists
    // Jones and O'Neill again.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("ALL GROUPS"));
    QCOMPARE(listed().size(), 2);
}

void TestDelete::allGroupsEmptiesPeopleButKeepsGroups()
{
    openScreen();
    // Refusing first shows that the question guards the deletion; the second click then asks
    // again, which makes two prompts in all.
    Prompt::queueAnswer(PromptAnswer::No);
    click("HotLabel5");
    QCOMPARE(rows("People"), 4);
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel5");
    QCOMPARE(Prompt::shown().size(), 2);
    QCOMPARE(Prompt::shown()[1].text,
             QStringLiteral("Are you sure you wish to delete these 4 individuals? - (this is irreversible)"));
    for (const QString &t : kAllTables)
        QCOMPARE(rows(t), 0);
    QCOMPARE(groups(), (QStringList{"Universal", "Year 7"}));
    QVERIFY(listed().isEmpty());
}

void TestDelete::protectedGroupsAreNotDisbanded()
{
    {
        kivo::Connection c;
        c.openFile(m_db);
        c.execute("DELETE FROM People");
        // Renamed in capitals, so the group has to be recognised as protected whatever its letter
        // case.
        c.execute("UPDATE KIVO_Groups SET GroupName = 'UNIVERSAL' WHERE GroupID = 1");
    }
    openScreen();
    QCOMPARE(child<HotLabel>("HotLabel5")->Caption(), QStringLiteral("Delete all from Group"));
    click("HotLabel5"); // ALL GROUPS with nobody: nothing to do
    choose("UNIVERSAL");
    QCOMPARE(child<HotLabel>("HotLabel5")->Caption(), QStringLiteral("Disband Group"));
    click("HotLabel5");
    // Neither click may ask anything, so no answer is queued in this test.
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(groups(), (QStringList{"UNIVERSAL", "Year 7"}));
}

// A real group may bear the same text as the entry that stands for everybody. The screen must tell
// them apart by position, or deleting one group would empty the whole table.
void TestDelete::groupNamedAllGroupsDeletesOnlyItsMembers()
{
    {
        kivo::Connection c;
        c.openFile(m_db);
        c.execute("INSERT INTO KIVO_Groups (GroupID, GroupName) VALUES (3, 'ALL GROUPS')");
    }
    addPerson("ALLGRP111AAA", "Allen", "Gus", "ALL GROUPS");
    openScreen();
    auto *combo = child<QComboBox>("Combo1");
    QCOMPARE(combo->itemText(3), QStringLiteral("ALL GROUPS"));
    // Set by index because choose("ALL GROUPS") would stop at entry 0. The entries are ALL GROUPS,
    // Universal, Year 7 and then the added group at 3.
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    QCOMPARE(listed(), (QStringList{"Allen|Gus|ALL GROUPS|ALLGRP111AAA"}));
    Prompt::queueAnswer(PromptAnswer::Yes);
    click("HotLabel5");
    QCOMPARE(Prompt::shown()[0].text,
             QStringLiteral("Are you sure you wish to delete this individual? - (this is irreversible)"));
    // Five people less Allen leaves the four from init().
    QCOMPARE(rows("People"), 4);
    QCOMPARE(rows("People", "ALLGRP111AAA"), 0);
    QCOMPARE(rows("DigitSpan", "ALLGRP111AAA"), 0);
}

// Letters beyond A-Z sort with their base letter; a 101st group is listed like the first.
void TestDelete::namesBeyondZAndEveryGroupAreListed()
{
    // By plain character code, Ç (U+00C7) and Ø (U+00D8) come after every letter from A to Z, so
    // both names would land behind Smith.
    addPerson("OBEIDA100AAA", QStringLiteral("Øberg"), "Ida", "Universal");
    addPerson("CELAYS200BBB", QStringLiteral("Çelik"), "Ayla", "Universal");
    {
        kivo::Connection c;
        c.openFile(m_db);
        for (int g = 1; g <= 101; ++g)
            c.execute("INSERT INTO KIVO_Groups (GroupName, Dob_as_pw, Show_Name) VALUES (?n, 1, 1)",
                      {{"n", QStringLiteral("Class %1").arg(g)}});
    }
    openScreen();
    QStringList surnames;
    for (const QString &row : listed())
        surnames << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(surnames, (QStringList{"Brown", QStringLiteral("Çelik"), "Jones", "O'Neill", QStringLiteral("Øberg"), "Smith"}));
    auto *combo = child<QComboBox>("Combo1");
    // One entry for everybody, the two groups from init() and the 101 added here make 104. Class
    // 101 comes last, so the groups are not sorted by name, which would put Year 7 at the end.
    QCOMPARE(combo->count(), 1 + 2 + 101);
    QCOMPARE(combo->itemText(combo->count() - 1), QStringLiteral("Class 101"));
}

void TestDelete::listCommandsShowTheirOwnPictures()
{
    // Set before the screen opens, so that it can find the pictures; KIVO_PROGRAM_DIR has to be
    // defined by the build.
    adminState().programFolder = QStringLiteral(KIVO_PROGRAM_DIR);
    openScreen();
    const auto shown = [this](const char *name) { return child<HotLabel>(name)->Picture().toImage(); };
    const auto file = [](const char *picture) {
        return QImage(QStringLiteral(KIVO_PROGRAM_DIR "/Pictures/Buttons/48/%1.png").arg(QLatin1String(picture)));
    };
    const QImage bin = file("delete");
    // A missing file gives a null image, and two null images compare equal, so without this check
    // the next comparison could pass with no picture at all.
    QVERIFY(!bin.isNull());
    // Both sides are brought to one pixel format, so that a difference in storage format alone
    // does not count.
    QCOMPARE(shown("HotLabel2").convertToFormat(QImage::Format_ARGB32), bin.convertToFormat(QImage::Format_ARGB32));
    const QImage selectAll = shown("HotLabel3").convertToFormat(QImage::Format_ARGB32);
    const QImage clearAll = shown("HotLabel4").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(selectAll, file("selectall").convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(clearAll, file("clearall").convertToFormat(QImage::Format_ARGB32));
    QVERIFY(selectAll != bin.convertToFormat(QImage::Format_ARGB32));
    // Also fails if both pictures are null, since those would be equal.
    QVERIFY(clearAll != selectAll);
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT sits in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestDelete)
#include "tst_delete.moc"
