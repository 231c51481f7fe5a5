/*
 * Drives the security settings screen through its own widgets and checks the result in three
 * places: the controls, the sheet of persons and the database rows. Each test starts from a new
 * database of three groups and three persons, built by init before the form exists because the
 * form reads its connection string from the shared admin state. Tests act through child, click,
 * choose and setOption, then compare with sheetRow, groupRows and value. Prompts, print dialogs,
 * database error boxes and injected faults are process-wide settings, so cleanup puts them back
 * before the next test.
 */
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/people/security/SecurityScreen.h"
#include "common/DbUi.h"
#include "common/Password.h"
#include "common/Schema.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/PrintDialogs.h"
#include "platform/Prompt.h"
#include "platform/db/Connection.h"
#include "platform/db/FaultInjection.h"
#include "platform/grid/SpreadsheetGrid.h"
#include "platform/db/ConnectionString.h"
#include "SpokenName.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using kivo::Prompt;
using kivo::PromptAnswer;
using kivo::PromptIcon;

namespace {

// Hashed once, before main runs, so that the row written by init and the later comparisons use the
// very same string. A second call to the hash function need not give equal text.
const QString kSmithHash = kivo::hashPassword(QStringLiteral("secret"));

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test and
// around each data row. The tests show which control does what: Combo1 picks the person, Combo3
// that person's group, Combo2 the group whose settings are shown, Combo4 the group to rename and
// Combo5 the one to disband. HotLabel2 prints, HotLabel3 adds, HotLabel4 renames, HotLabel5
// disbands, HotLabel6 updates a group and HotLabel7 updates a person.
class TestSecurity : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsEveryonesSettingsWithoutPasswords();
    void addingAGroup_data();
    void addingAGroup();
    void renameMovesMembersAndRefusesTakenNames();
    void universalCanBeNeitherRenamedNorDisbanded();
    void disbandAsksThenMovesMembersToUniversal();
    void groupUpdateCopiesSettingsButNeverOpensAnEmptyPassword();
    void personUpdateRefusesNoPasswordAndStoresHashes();
    void untouchedPasswordBoxKeepsTheStoredHash();
    void chosenGroupStaysWithThePersonUntilReload();
    void vanishedPersonIsReportedNotSaved();
    void printedSheetShowsTheMask();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void addKeepsTheGroupSettingsWithTheListedGroup();
    void oneHeaderOverColumnsThatFit();
    void everyGroupAndNameIsListedInOrder();
    void failedLoadLeavesNothingToWrite();

private:
    // Asks the database over the fixture's own connection, so the answer does not depend on what
    // the form holds in memory. SQL that joins columns with || gives NULL if one of them is NULL,
    // which is why nullable columns are wrapped in IFNULL where that matters.
    QVariant value(const QString &sql) { return m_cn.scalar(sql); }
    QStringList sheetRow(int row) const;
    // Finds a widget by object name and type, and gives null if either does not match. Renaming a
    // control in the form therefore breaks the tests at run time, not when they are built.
    template<typename T = QWidget>
    T *child(const char *name) { return m_form->findChild<T *>(QString::fromLatin1(name)); }
    void click(const char *name);
    void choose(const char *combo, const QString &text);
    // The buttons work in pairs, yes before no. Option1 and Option2 are the person's date of birth
    // as password, Option7 and Option8 the person's login list entry; for the group, Option3 and
    // Option4 are the login list and Option5 and Option6 the date of birth. setChecked emits
    // toggled but not clicked.
    void setOption(const char *name) { child<QRadioButton>(name)->setChecked(true); }
    QStringList groupRows();

    // One directory serves the whole run and is removed with the test object, so each test gets
    // the same database path and init has to clear the old file first.
    QTemporaryDir m_tmp;
    QString m_db;
    kivo::Connection m_cn;
    // Owned by the fixture: created in init and deleted in cleanup. It has no parent widget that
    // would delete it.
    SecurityScreen *m_form = nullptr;
};

void TestSecurity::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    QFile::remove(m_db);
    // The temporary QFile closes at the end of the statement and leaves a file of zero length,
    // which SQLite accepts as an empty database.
    QFile(m_db).open(QIODevice::WriteOnly);
    m_cn.openFile(m_db);
    kivo::schema::createWorkingDatabase(m_cn, QString());
    // Removes whatever groups come with a new database, so that the three below are the whole list
    // and their order is known.
    m_cn.execute(QStringLiteral("DELETE FROM KIVO_Groups"));
    // The columns here are date of birth first, then login list, while groupRows prints them the
    // other way round: Staff goes in as 0, 1 and reads back as "Staff|not used|1|0".
    m_cn.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupID, GroupName, Password, Dob_as_pw, Show_Name) VALUES "
                                "(1, 'Universal', '', 1, 1), (2, 'Year 7', 'not used', 1, 1), (3, 'Staff', 'not used', 0, 1)"));
    const char *insert = "INSERT INTO People (StudentCode, Surname, Forename, DOB, GroupName, password, Show_Name, "
                         "Dob_as_pw) VALUES (?c, ?s, ?f, ?d, ?g, ?p, ?show, ?dob)";
    struct Person { const char *code, *surname, *forename, *dob, *group; QVariant password; int show, dobPw; };
    // Each person covers a different case: Brown has a NULL password, Taylor an empty one and a
    // place off the login list, Smith a real hash and a group stored as "year 7" where the group
    // table says "Year 7". Smith goes in last but sorts second by surname, so database order and
    // screen order differ.
    const Person people[] = {
        {"BROAMY482KQZ", "Brown", "Amy", "05/03/85", "Universal", QVariant(), 1, 1},
        {"TAYBEN111AAA", "Taylor", "Ben", "30/01/29", "Year 7", QStringLiteral(""), 0, 1},
        {"SMIJOE222BBB", "Smith", "Joe", "12/11/02", "year 7", kSmithHash, 1, 0},
    };
    for (const Person &p : people)
        m_cn.execute(QString::fromLatin1(insert),
                     {{"c", p.code}, {"s", p.surname}, {"f", p.forename}, {"d", p.dob}, {"g", p.group},
                      {"p", p.password}, {"show", p.show}, {"dob", p.dobPw}});
    // A row for Smith in another table. The disband test counts it afterwards to show that moving
    // a member leaves it in place.
    m_cn.execute(QStringLiteral("INSERT INTO Reasoning (StudentCode) VALUES ('SMIJOE222BBB')"));
    // The reset comes first so that the two fields set after it stand, and both must be set before
    // the form is built.
    resetAdminState();
    adminState().dataConnectionString = kivo::connectionStringFor(m_db);
    adminState().institution = QStringLiteral("Hill School");
    // Scripted prompts are recorded and take their answers from a queue, so a click that raises a
    // question does not wait for a person. The record is shared between tests, hence the clearing.
    Prompt::setScripted(true);
    Prompt::clearShown();
    m_form = new SecurityScreen;
    // Called directly so that the lists are filled when init returns, without waiting for the
    // event loop.
    m_form->Timer1_Timer();
}

// Runs after a failed test as well, so a test that stops halfway does not hand its faults or
// scripted dialogs to the next one.
void TestSecurity::cleanup()
{
    delete m_form;
    m_form = nullptr;
    m_cn.close();
    kivo::PrintDialogs::setScripted(false);
    kivo::faults::clear();
    // The handlers installed by the tests capture local variables by reference. They must be
    // dropped here, because those variables are gone once the test function has returned.
    kivo::setDbUi({});
}

// Sheet rows and columns count from 1, but the returned list counts from 0: at(4) is the group in
// column 5, and mid(3) gives password, group and login list.
QStringList TestSecurity::sheetRow(int row) const
{
    QStringList cells;
    for (int col = 1; col <= 6; ++col)
        cells << m_form->sheet()->cellText(row, col);
    return cells;
}

// Clicks an enabled label with the mouse. A failed check in this helper returns from the helper
// alone, so the failure is recorded and the calling test still goes on with its next line.
void TestSecurity::click(const char *name)
{
    HotLabel *h = child<HotLabel>(name);
    QVERIFY2(h, name);
    QVERIFY2(h->isEnabled(), name);
    // The caption child covers the spot that is clicked, so the event is sent there as with a real
    // mouse. A label without such a child gets the click itself.
    QWidget *caption = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
    QTest::mouseClick(caption ? caption : h, Qt::LeftButton, {}, QPoint(2, 2));
}

// Picks an entry as the user would, so that the list's own signals run.
void TestSecurity::choose(const char *combo, const QString &text)
{
    auto *c = child<QComboBox>(combo);
    const int index = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    c->setCurrentIndex(index);
    // setCurrentIndex emits currentIndexChanged if the index changes, but Qt keeps activated for
    // user actions, so it is emitted by hand. Handlers of activated thus run even when the entry
    // was already current.
    emit c->activated(index);
}

// Reads the groups as "name|password|login list|date of birth" strings in rowid order, over a
// connection of its own. It fetches one row per query: with three groups the offsets 0, 1 and 2
// give rows, and offset 3 gives a null that ends the loop.
QStringList TestSecurity::groupRows()
{
    QStringList rows;
    kivo::Connection c;
    c.openFile(m_db);
    for (int id = 1;; ++id) {
        // Without IFNULL a group with a NULL password would turn the whole string into NULL and
        // look like the end of the table.
        const QVariant v = c.scalar(QStringLiteral("SELECT GroupName || '|' || IFNULL(Password,'') || '|' || "
                                                   "Show_Name || '|' || Dob_as_pw FROM KIVO_Groups ORDER BY rowid "
                                                   "LIMIT 1 OFFSET ?o"),
                                    {{"o", id - 1}});
        if (v.isNull())
            return rows;
        rows << v.toString();
    }
}

void TestSecurity::showsEveryonesSettingsWithoutPasswords()
{
    // The persons are listed by surname, so Smith comes before Taylor although Taylor was inserted
    // first.
    QCOMPARE(child<QComboBox>("Combo1")->count(), 3);
    QCOMPARE(child<QComboBox>("Combo1")->itemText(0), QStringLiteral("Brown (BROAMY482KQZ)"));
    QCOMPARE(child<QComboBox>("Combo1")->itemText(2), QStringLiteral("Taylor (TAYBEN111AAA)"));
    QCOMPARE(child<QLabel>("Label11")->text(), QStringLiteral("3"));
    QCOMPARE(m_form->sheet()->rowCount(), 3);
    // The sheet widens the stored two-digit years: 85 becomes 1985, 02 becomes 2002 and 29 becomes
    // 2029. NULL and empty passwords look the same here, and the group is shown in the letters the
    // person's row holds.
    QCOMPARE(sheetRow(1), (QStringList{"BROAMY482KQZ", "Brown Amy", "05/03/1985", "[Use date of birth]", "Universal", "Yes"}));
    QCOMPARE(sheetRow(2), (QStringList{"SMIJOE222BBB", "Smith Joe", "12/11/2002", "********", "year 7", "Yes"}));
    QCOMPARE(sheetRow(3), (QStringList{"TAYBEN111AAA", "Taylor Ben", "30/01/2029", "[Use date of birth]", "Year 7", "No"}));

    // The first person is shown; the edit frame follows the person list.
    QCOMPARE(child<QLineEdit>("Text2")->text(), QString());
    QVERIFY(child<QRadioButton>("Option1")->isChecked());
    choose("Combo1", QStringLiteral("Smith (SMIJOE222BBB)"));
    auto *box = child<QLineEdit>("Text2");
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(box->text(), QStringLiteral("********")); // a mask, never the hash
    // A screen reader tells the boxes by their labels, not by the frame they sit in.
    QCOMPARE(spokenName(box), QStringLiteral("Password"));
    QCOMPARE(spokenName(child("Text3")), QStringLiteral("to..."));
    QVERIFY(child<QRadioButton>("Option2")->isChecked());
    QVERIFY(child<QRadioButton>("Option7")->isChecked());
    // A group stored in other letters is shown as the listed group.
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("Year 7"));
    QCOMPARE(child<QComboBox>("Combo3")->count(), 3);

    // Group lists and the first group's settings.
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral("Universal"));
    QVERIFY(child<QRadioButton>("Option3")->isChecked());
    QVERIFY(child<QRadioButton>("Option5")->isChecked());
    // Staff is on the login list but does not use the date of birth, so Option3 stays checked and
    // Option6 takes over from Option5.
    choose("Combo2", QStringLiteral("Staff"));
    QVERIFY(child<QRadioButton>("Option3")->isChecked());
    QVERIFY(child<QRadioButton>("Option6")->isChecked());
    // No new name has been typed and the rename and disband lists have not been touched, so these
    // actions are off. The choice made in Combo2 does not switch them on.
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());
    QVERIFY(!child<HotLabel>("HotLabel4")->isEnabled());
    QVERIFY(!child<HotLabel>("HotLabel5")->isEnabled());
    QVERIFY(!child<QLineEdit>("Text3")->isEnabled());
}

// An empty message means that no prompt may appear, and an empty newRow that the group table must
// stay as it was.
void TestSecurity::addingAGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("newRow");
    // The apostrophe goes but the full stop stays. A new group starts with both settings at 0 and
    // "not used" as its password text.
    QTest::newRow("apostrophes removed") << "St. Mary's" << "St. Marys" << "New Group"
                                         << "New Group St. Marys has been added" << "St. Marys|not used|0|0";
    // Nothing is left after tidying, so the click ends without a message and without a new row.
    QTest::newRow("only an apostrophe") << "'" << "" << "" << "" << "";
    QTest::newRow("same name") << "Staff" << "Staff" << "Error" << "The Group name Staff is already in use!" << "";
    QTest::newRow("other letter case") << "YEAR 7" << "YEAR 7" << "Error" << "The Group name YEAR 7 is already in use!"
                                       << "";
}

void TestSecurity::addingAGroup()
{
    QFETCH(QString, typed);
    QFETCH(QString, boxText);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, newRow);
    auto *box = child<QLineEdit>("Text4");
    QTest::keyClicks(box, typed);
    // The button looks at the raw text, so even a lone apostrophe enables it; the tidying happens
    // on the click.
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
    QString shownInBox;
    // Connected after the typing, so the first change recorded is one made by the click. The box
    // is empty again at the end, and this is how the tidied name in between can be seen.
    connect(box, &QLineEdit::textChanged, this, [&](const QString &t) {
        if (shownInBox.isNull())
            shownInBox = t;
    });
    click("HotLabel3");
    // When tidying changes nothing, the first recorded change is the final emptying of the box, so
    // there is no tidied name to compare.
    if (typed != boxText) // the tidied name went back into the box
        QCOMPARE(shownInBox, boxText);
    QStringList expectedRows{"Universal||1|1", "Year 7|not used|1|1", "Staff|not used|1|0"};
    if (!newRow.isEmpty())
        expectedRows << newRow;
    QCOMPARE(groupRows(), expectedRows);
    const auto shown = Prompt::shown();
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, title);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].icon, title == "Error" ? PromptIcon::Critical : PromptIcon::Information);
    }
    QCOMPARE(box->text(), QString());
    QCOMPARE(child<QComboBox>("Combo3")->count(), 3 + (newRow.isEmpty() ? 0 : 1));
}

void TestSecurity::renameMovesMembersAndRefusesTakenNames()
{
    choose("Combo4", QStringLiteral("Staff"));
    // Differs from the existing "Year 7" in letter case alone, which is enough to refuse it. The
    // refusal also empties the box.
    QTest::keyClicks(child<QLineEdit>("Text3"), QStringLiteral("year 7"));
    click("HotLabel4");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].text, QStringLiteral("The Group name year 7 is already in use!"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QString());
    Prompt::clearShown();

    choose("Combo4", QStringLiteral("Year 7"));
    QTest::keyClicks(child<QLineEdit>("Text3"), QStringLiteral("Year 8"));
    click("HotLabel4");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].title, QStringLiteral("Renamed a group"));
    QCOMPARE(Prompt::shown()[0].text, QStringLiteral("The group Year 7 has been renamed as Year 8"));
    // The renamed group keeps its place and its settings; the name is the one thing that differs
    // from the starting rows.
    QCOMPARE(groupRows(), (QStringList{"Universal||1|1", "Year 8|not used|1|1", "Staff|not used|1|0"}));
    // Both members, whatever the letter case of their stored group, follow it.
    QCOMPARE(value("SELECT group_concat(StudentCode || '=' || GroupName, ',') FROM (SELECT * FROM People ORDER BY Surname)")
                 .toString(),
             QStringLiteral("BROAMY482KQZ=Universal,SMIJOE222BBB=Year 8,TAYBEN111AAA=Year 8"));
    QCOMPARE(sheetRow(3).at(4), QStringLiteral("Year 8"));
    QCOMPARE(child<QComboBox>("Combo4")->itemText(1), QStringLiteral("Year 8"));
}

void TestSecurity::universalCanBeNeitherRenamedNorDisbanded()
{
    // Universal is protected by its name even when it is not the first row.
    m_cn.execute(QStringLiteral("DELETE FROM KIVO_Groups WHERE GroupName = 'Universal'"));
    m_cn.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupName, Show_Name, Dob_as_pw) VALUES ('Universal', 1, 1)"));
    m_form->Load_Everyone_Afresh();
    QCOMPARE(child<QComboBox>("Combo5")->itemText(2), QStringLiteral("Universal"));
    const QList<QPair<const char *, const char *>> lists{{"Combo4", "HotLabel4"}, {"Combo5", "HotLabel5"}};
    for (const auto &[combo, button] : lists) {
        choose(combo, QStringLiteral("Staff"));
        QVERIFY(child<HotLabel>(button)->isEnabled());
        choose(combo, QStringLiteral("Universal"));
        QVERIFY(!child<HotLabel>(button)->isEnabled());
        // Passing through Staff enables the button again, so that the check after "Year 7" sees
        // the effect of that choice and not what Universal left behind. The first row is protected
        // as well as the name.
        choose(combo, QStringLiteral("Staff"));
        choose(combo, QStringLiteral("Year 7")); // the first row
        QVERIFY(!child<HotLabel>(button)->isEnabled());
    }
    QVERIFY(!child<QLineEdit>("Text3")->isEnabled());
}

void TestSecurity::disbandAsksThenMovesMembersToUniversal()
{
    // Holds every person's group, password and settings in one string, so the later comparison
    // also notices a change to a column that the move should leave alone.
    const QString before = value("SELECT group_concat(StudentCode || GroupName || IFNULL(password,'-') || Show_Name "
                                 "|| Dob_as_pw, ',') FROM People").toString();
    choose("Combo5", QStringLiteral("Year 7"));
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    Prompt::queueAnswer(PromptAnswer::No);
    click("HotLabel5");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].title, QStringLiteral("Disband a Group/Class"));
    QCOMPARE(Prompt::shown()[0].text,
             QStringLiteral("Are you sure you wish to disband the group Year 7? Its members will be moved to Universal."));
    QCOMPARE(groupRows().size(), 3);

    Prompt::queueAnswer(PromptAnswer::Yes);
    // The group is not chosen again: after "No" the list still stands on Year 7.
    click("HotLabel5");
    QCOMPARE(groupRows(), (QStringList{"Universal||1|1", "Staff|not used|1|0"}));
    QString after = before;
    // QString::replace minds letter case by default, so the two spellings, Taylor's "Year 7" and
    // Smith's "year 7", each need their own call.
    after.replace(QStringLiteral("Year 7"), QStringLiteral("Universal")).replace(QStringLiteral("year 7"), QStringLiteral("Universal"));
    QCOMPARE(value("SELECT group_concat(StudentCode || GroupName || IFNULL(password,'-') || Show_Name || Dob_as_pw, ',') "
                   "FROM People").toString(),
             after);
    QCOMPARE(value("SELECT COUNT(*) FROM Reasoning WHERE StudentCode = 'SMIJOE222BBB'").toInt(), 1);
    QCOMPARE(sheetRow(2).at(4), QStringLiteral("Universal"));
    QCOMPARE(child<QComboBox>("Combo5")->count(), 2);
}

void TestSecurity::groupUpdateCopiesSettingsButNeverOpensAnEmptyPassword()
{
    choose("Combo2", QStringLiteral("Year 7"));
    // The hint names the chosen group.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(child<HotLabel>("HotLabel6"), &enter);
    QCOMPARE(child<QLabel>("Label8")->text(),
             QStringLiteral("By selecting 'Update' the 'Login List' and 'Date of Birth as password' settings will be "
                            "updated for ALL individuals who are allocated to the group Year 7."));
    // Login list "No" and date of birth "No" for the whole group. The second would leave Taylor,
    // who has no password, with nothing to log in by.
    setOption("Option4");
    setOption("Option6");
    click("HotLabel6");
    QCOMPARE(groupRows().at(1), QStringLiteral("Year 7|not used|0|0"));
    // Smith has a password and takes both settings; Taylor has none and keeps the date of birth.
    QCOMPARE(value("SELECT group_concat(StudentCode || ':' || Show_Name || Dob_as_pw, ',') FROM People").toString(),
             QStringLiteral("BROAMY482KQZ:11,TAYBEN111AAA:01,SMIJOE222BBB:00"));
    // The count covers Taylor alone; Brown has no password either but belongs to Universal.
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].text,
             QStringLiteral("1 member(s) without a password keep their date of birth as password."));
    // The update leaves the list on the group that was changed, with its new settings showing,
    // instead of going back to the first entry.
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral("Year 7"));
    QVERIFY(child<QRadioButton>("Option4")->isChecked());
    QVERIFY(child<QRadioButton>("Option6")->isChecked());
    QCOMPARE(sheetRow(2).mid(3), (QStringList{"********", "year 7", "No"}));
    QCOMPARE(sheetRow(3).mid(3), (QStringList{"[Use date of birth]", "Year 7", "No"}));
}

void TestSecurity::personUpdateRefusesNoPasswordAndStoresHashes()
{
    // Brown has no password: "No" for the date of birth needs one.
    setOption("Option2");
    click("HotLabel7");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].title, QStringLiteral("Warning"));
    QCOMPARE(Prompt::shown()[0].icon, PromptIcon::Critical);
    QCOMPARE(Prompt::shown()[0].text,
             QStringLiteral("You must enter a password for this pupil or choose D.O.B. as the password."));
    QCOMPARE(value("SELECT Dob_as_pw FROM People WHERE StudentCode = 'BROAMY482KQZ'").toInt(), 1);
    Prompt::clearShown();

    // Option2 is still set from the refused attempt, which is why the row later ends in 0 for the
    // date of birth without setting it again.
    QTest::keyClicks(child<QLineEdit>("Text2"), QStringLiteral("Tulip 9"));
    setOption("Option8");
    choose("Combo3", QStringLiteral("Staff"));
    click("HotLabel7");
    QVERIFY(Prompt::shown().isEmpty());
    const QString stored = value("SELECT password FROM People WHERE StudentCode = 'BROAMY482KQZ'").toString();
    QVERIFY(stored != QStringLiteral("Tulip 9"));
    QVERIFY(kivo::isPasswordHash(stored));
    QVERIFY(kivo::verifyPassword(QStringLiteral("Tulip 9"), stored));
    // Reads as group Staff, login list 0, date of birth 0.
    QCOMPARE(value("SELECT GroupName || Show_Name || Dob_as_pw FROM People WHERE StudentCode = 'BROAMY482KQZ'").toString(),
             QStringLiteral("Staff00"));
    QCOMPARE(sheetRow(1).mid(3), (QStringList{"********", "Staff", "No"}));

    // Emptying the box with the date of birth as password clears the stored one.
    choose("Combo1", QStringLiteral("Smith (SMIJOE222BBB)"));
    auto *box = child<QLineEdit>("Text2");
    box->selectAll();
    // Deletes the mask by a key press, as a user would, so the form sees an edited box and not an
    // untouched one.
    QTest::keyClick(box, Qt::Key_Backspace);
    setOption("Option1");
    click("HotLabel7");
    // The password must be an empty string and not NULL: a NULL would make the whole expression
    // NULL, and the text would be empty instead of "|1".
    QCOMPARE(value("SELECT password || '|' || Dob_as_pw FROM People WHERE StudentCode = 'SMIJOE222BBB'").toString(),
             QStringLiteral("|1"));
    QCOMPARE(sheetRow(2).at(3), QStringLiteral("[Use date of birth]"));
}

void TestSecurity::untouchedPasswordBoxKeepsTheStoredHash()
{
    choose("Combo1", QStringLiteral("Smith (SMIJOE222BBB)"));
    setOption("Option8");
    // The box still holds the eight asterisks of the mask. Saving them as typed text would replace
    // Smith's password with a hash of the mask.
    click("HotLabel7");
    QCOMPARE(value("SELECT password FROM People WHERE StudentCode = 'SMIJOE222BBB'").toString(), kSmithHash);
    // "Year 700" is the group "Year 7" followed by two zeros. Smith's row said "year 7" before, so
    // saving a person also writes the group in its listed spelling.
    QCOMPARE(value("SELECT GroupName || Show_Name || Dob_as_pw FROM People WHERE StudentCode = 'SMIJOE222BBB'").toString(),
             QStringLiteral("Year 700"));
    QCOMPARE(child<QLineEdit>("Text2")->text(), QStringLiteral("********"));
}

void TestSecurity::chosenGroupStaysWithThePersonUntilReload()
{
    // A group typed differently from every listed one is offered as it is stored and kept.
    m_cn.execute(QStringLiteral("UPDATE People SET GroupName = 'Old Class' WHERE StudentCode = 'TAYBEN111AAA'"));
    // The row was changed behind the form's back, so the form has to read it again.
    m_form->Load_Everyone_Afresh();
    choose("Combo1", QStringLiteral("Taylor (TAYBEN111AAA)"));
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("Old Class"));
    click("HotLabel7");
    QCOMPARE(value("SELECT GroupName FROM People WHERE StudentCode = 'TAYBEN111AAA'").toString(), QStringLiteral("Old Class"));

    choose("Combo1", QStringLiteral("Brown (BROAMY482KQZ)"));
    // The unlisted "Old Class" is offered for Taylor and has gone again once Brown is shown.
    QCOMPARE(child<QComboBox>("Combo3")->count(), 3);
    // Chosen but not saved. The form remembers it while other persons are visited, the database
    // keeps "Universal", and the reload below drops the choice.
    choose("Combo3", QStringLiteral("Staff"));
    choose("Combo1", QStringLiteral("Smith (SMIJOE222BBB)"));
    choose("Combo1", QStringLiteral("Brown (BROAMY482KQZ)"));
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("Staff"));
    QCOMPARE(value("SELECT GroupName FROM People WHERE StudentCode = 'BROAMY482KQZ'").toString(), QStringLiteral("Universal"));
    m_form->Load_Everyone_Afresh();
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("Universal"));
}

void TestSecurity::vanishedPersonIsReportedNotSaved()
{
    choose("Combo1", QStringLiteral("Smith (SMIJOE222BBB)"));
    // Deleted while Smith is still selected, so the update that follows finds no row to change.
    // The message can still give the full name, because the form holds it in memory.
    m_cn.execute(QStringLiteral("DELETE FROM People WHERE StudentCode = 'SMIJOE222BBB'"));
    click("HotLabel7");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].text,
             QStringLiteral("The settings were not saved: Smith Joe (SMIJOE222BBB) is no longer in the database. "
                            "The list has been read again."));
    // Smith's row must not be created anew: of three persons two remain, in the table and on the
    // screen.
    QCOMPARE(value("SELECT COUNT(*) FROM People").toInt(), 2);
    QCOMPARE(child<QComboBox>("Combo1")->count(), 2);
    QCOMPARE(child<QLabel>("Label11")->text(), QStringLiteral("2"));
}

void TestSecurity::printedSheetShowsTheMask()
{
    // A missing tool fails the test instead of skipping it, so an incomplete test machine is
    // noticed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("poppler-utils is missing");
    const QString pdf = m_tmp.filePath(QStringLiteral("sheet.pdf"));
    kivo::PrintDialogs::setScripted(true);
    // Sends the next print job to a file, which is then turned back into text and searched.
    kivo::PrintDialogs::printToPdfNext(pdf);
    click("HotLabel2");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].title, QStringLiteral("Printed"));
    QCOMPARE(Prompt::shown()[0].text, QStringLiteral("Security settings chart has been sent to your printer"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(20000));
    // simplified reduces each run of spaces and line breaks to one space, so a sheet row can be
    // compared without knowing how wide the columns are.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("KIVO Vavu Security Settings for all registered individuals.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("SMIJOE222BBB Smith Joe 12/11/2002 ******** year 7 Yes")));
    QVERIFY2(text.contains(QStringLiteral("User ID Pupil D.O.B. Password Group/Class Login list")), qPrintable(text));
    // The first twelve characters are enough to look for, so a hash that was cut short by its
    // column would be found too.
    QVERIFY(!text.contains(kSmithHash.left(12)));

    // Cancelling prints nothing and says nothing.
    Prompt::clearShown();
    kivo::PrintDialogs::cancelNext();
    click("HotLabel2");
    QVERIFY(Prompt::shown().isEmpty());
}

void TestSecurity::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("retry");
    // Each operation gives two rows, one answered with Ignore and one with Retry, which makes six.
    for (const char *op : {"rename", "disband", "group update"}) {
        QTest::newRow(op) << QString::fromLatin1(op) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, retried").arg(QLatin1String(op)))) << QString::fromLatin1(op) << true;
    }
}

// The second write of each group operation fails: the first is undone with it, and Retry runs
// the whole operation again.
void TestSecurity::failedWriteChangesNothing()
{
    QFETCH(QString, operation);
    QFETCH(bool, retry);
    QStringList boxes;
    kivo::DbUi ui;
    // Stands in for the error box: it notes the title and gives the answer of the current row.
    // With Ignore the failed operation is given up.
    ui.abortRetryIgnore = [&](const QString &title, const QString &) {
        boxes << title;
        return retry ? kivo::AdoBoxAnswer::Retry : kivo::AdoBoxAnswer::Ignore;
    };
    kivo::setDbUi(ui);
    // Puts both tables into one string, groups before the slash and persons after it, so that a
    // write left half done in either one shows up.
    const QString snapshotSql = QStringLiteral(
        "SELECT (SELECT group_concat(GroupName || Show_Name || Dob_as_pw, ',') FROM KIVO_Groups) || '/' || "
        "(SELECT group_concat(StudentCode || GroupName || Show_Name || Dob_as_pw, ',') FROM People)");
    const QString before = value(snapshotSql).toString();

    if (operation == QLatin1String("rename")) {
        choose("Combo4", QStringLiteral("Year 7"));
        QTest::keyClicks(child<QLineEdit>("Text3"), QStringLiteral("Year 8"));
        // Set last, right before the click, so that the count starts with the statements of the
        // rename itself.
        kivo::faults::failDataStatement(2);
        click("HotLabel4");
    } else if (operation == QLatin1String("disband")) {
        choose("Combo5", QStringLiteral("Year 7"));
        Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::faults::failDataStatement(2);
        click("HotLabel5");
    } else {
        choose("Combo2", QStringLiteral("Year 7"));
        setOption("Option4");
        kivo::faults::failDataStatement(2);
        click("HotLabel6");
    }
    // Exactly one box in both cases. With Retry this also shows that the fault strikes once and
    // the second run goes through.
    QCOMPARE(boxes, QStringList{QStringLiteral("Error Information: ado_Open")});
    const QString after = value(snapshotSql).toString();
    if (!retry) {
        QCOMPARE(after, before);
        return;
    }
    // The digits are login list, then date of birth: "TAYBEN111AAAYear 801" is Taylor in Year 8
    // with 0 and 1. In the group update Smith goes from 10 to 01, since having a password he takes
    // both of the group's settings, and keeps the spelling "year 7".
    const QHash<QString, QString> expected{
        {"rename", "Universal11,Year 811,Staff10/BROAMY482KQZUniversal11,TAYBEN111AAAYear 801,SMIJOE222BBBYear 810"},
        {"disband", "Universal11,Staff10/BROAMY482KQZUniversal11,TAYBEN111AAAUniversal01,SMIJOE222BBBUniversal10"},
        {"group update", "Universal11,Year 701,Staff10/BROAMY482KQZUniversal11,TAYBEN111AAAYear 701,SMIJOE222BBByear 701"}};
    QCOMPARE(after, expected.value(operation));
}

// After "Add " the group list stands on its first group, and the choices and "Update " follow it.
void TestSecurity::addKeepsTheGroupSettingsWithTheListedGroup()
{
    choose("Combo2", QStringLiteral("Staff"));
    QVERIFY(child<QRadioButton>("Option6")->isChecked());
    QTest::keyClicks(child<QLineEdit>("Text4"), QStringLiteral("Year 9"));
    click("HotLabel3");
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral("Universal"));
    QVERIFY(child<QRadioButton>("Option3")->isChecked());
    QVERIFY(child<QRadioButton>("Option5")->isChecked());
    Prompt::clearShown();
    // If the choices had stayed on those of Staff, this click would write date of birth 0 to
    // Universal. Its row must still read 1|1, and so must its member Brown.
    click("HotLabel6");
    QCOMPARE(groupRows(), (QStringList{"Universal||1|1", "Year 7|not used|1|1", "Staff|not used|1|0",
                                       "Year 9|not used|0|0"}));
    QCOMPARE(value(QStringLiteral("SELECT Show_Name || Dob_as_pw FROM People WHERE StudentCode = 'BROAMY482KQZ'"))
                 .toString(),
             QStringLiteral("11"));
}

// The column titles are the sheet's one header, and the six columns fit inside the sheet.
void TestSecurity::oneHeaderOverColumnsThatFit()
{
    // The columns get their real widths once the window is laid out on screen, so the measurements
    // have to wait for it.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    kivo::SpreadsheetGrid *grid = m_form->sheet();
    QVERIFY(!grid->horizontalHeader()->isHidden());
    QStringList titles;
    for (int col = 0; col < grid->columnCount(); ++col)
        titles << grid->horizontalHeaderItem(col)->text();
    QCOMPARE(titles, (QStringList{"User ID", "Pupil", "D.O.B.", "Password", "Group/Class", "Login list"}));
    // No second row of titles above the sheet.
    for (const QLabel *label : grid->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!titles.contains(label->text()), qPrintable(label->text()));
    // Header and column indexes count from 0 here, unlike the sheet cells, so 5 is the sixth and
    // last column. The sum is its right edge in viewport pixels.
    const int lastRight = grid->columnViewportPosition(5) + grid->columnWidth(5);
    QVERIFY2(lastRight <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(lastRight).arg(grid->viewport()->width())));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QVERIFY(grid->columnWidth(5) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("Login list")));
}

// More than a hundred groups are all listed, and persons sort with letters beyond A-Z in place.
void TestSecurity::everyGroupAndNameIsListedInOrder()
{
    // Together with the three from init this makes 103 groups, so the group added through the
    // screen stands at index 103.
    for (int g = 1; g <= 100; ++g)
        m_cn.execute(QStringLiteral("INSERT INTO KIVO_Groups (GroupName, Show_Name, Dob_as_pw) VALUES (?n, 1, 1)"),
                     {{"n", QStringLiteral("Class %1").arg(g)}});
    m_cn.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename, DOB, GroupName, Show_Name, "
                                "Dob_as_pw) VALUES ('CELAYS200BBB', ?s, 'Ayla', '01/02/90', 'Universal', 1, 1)"),
                 {{"s", QStringLiteral("Çelik")}});
    m_form->Load_Everyone_Afresh();
    // Ç has a higher character code than Z, so a plain comparison by code would put Çelik last. It
    // must sort as a C, between Brown and Smith.
    QCOMPARE(child<QComboBox>("Combo1")->itemText(1), QStringLiteral("Çelik (CELAYS200BBB)"));
    QCOMPARE(sheetRow(2).at(1), QStringLiteral("Çelik Ayla"));
    QCOMPARE(sheetRow(3).at(1), QStringLiteral("Smith Joe"));

    QTest::keyClicks(child<QLineEdit>("Text4"), QStringLiteral("Class 101"));
    click("HotLabel3");
    QCOMPARE(Prompt::shown().last().text, QStringLiteral("New Group Class 101 has been added"));
    for (const char *combo : {"Combo2", "Combo3", "Combo4", "Combo5"}) {
        auto *list = child<QComboBox>(combo);
        QVERIFY2(list->findText(QStringLiteral("Class 101"), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0, combo);
        // New groups go to the end of all four lists, in the order they were added.
        QCOMPARE(list->itemText(3 + 100), QStringLiteral("Class 101"));
    }
    // A new group starts off the login list, so Option4 shows that the settings belong to this
    // entry even this far down the list.
    choose("Combo2", QStringLiteral("Class 101"));
    QVERIFY(child<QRadioButton>("Option4")->isChecked());
}

// With the database out of reach the screen shows nobody and offers no "Update": what another
// screen left in the person list (no group, password or login settings) is never written back.
void TestSecurity::failedLoadLeavesNothingToWrite()
{
    int boxes = 0;
    kivo::DbUi ui;
    ui.abortRetryIgnore = [&boxes](const QString &, const QString &) {
        ++boxes;
        return kivo::AdoBoxAnswer::Ignore;
    };
    kivo::setDbUi(ui);
    const QString rowSql = QStringLiteral("SELECT GroupName || '|' || IFNULL(password, '-') || '|' || Show_Name || '|' "
                                          "|| Dob_as_pw FROM People WHERE StudentCode = 'BROAMY482KQZ'");
    const QString before = value(rowSql).toString();
    QCOMPARE(before, QStringLiteral("Universal|-|1|1"));

    // The person list as the results page leaves it: names and dates, nothing of the security columns.
    StudentList().clear();
    StudentEntry left;
    left.StudentCode = QStringLiteral("BROAMY482KQZ");
    left.Surname = QStringLiteral("Brown");
    left.Forename = QStringLiteral("Amy");
    left.DOB = QStringLiteral("05/03/85");
    StudentList().append(left);

    delete m_form;
    const QString away = m_db + QStringLiteral(".away");
    QVERIFY(QFile::rename(m_db, away));
    m_form = new SecurityScreen;
    m_form->Timer1_Timer();
    QCOMPARE(boxes, 2); // the persons, then the groups
    QCOMPARE(child<QComboBox>("Combo1")->count(), 0);
    QCOMPARE(child<QLabel>("Label11")->text(), QStringLiteral("0"));
    QCOMPARE(m_form->sheet()->rowCount(), 0);
    QVERIFY(!child<HotLabel>("HotLabel7")->isEnabled());
    // Typing a name normally enables the add button; after a failed load it must stay off.
    QTest::keyClicks(child<QLineEdit>("Text4"), QStringLiteral("Year 9"));
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());

    // The database is back; the user sets a choice and presses "Update" all the same.
    QVERIFY(QFile::rename(away, m_db));
    setOption("Option1");
    // The helper click would stop at its check for an enabled label, so the mouse event goes
    // straight to the caption. The handler is then called directly as well, so that its own
    // refusal is tested and not just the disabled button.
    QTest::mouseClick(child<HotLabel>("HotLabel7")->findChild<QWidget *>(QStringLiteral("lblCaption")),
                      Qt::LeftButton, {}, QPoint(2, 2));
    m_form->Update_Student_Settings();
    QCOMPARE(value(rowSql).toString(), before);
    QCOMPARE(value("SELECT COUNT(*) FROM KIVO_Groups").toInt(), 3);
    // Still the two boxes from the failed load: neither attempt to update raised another database
    // error.
    QCOMPARE(boxes, 2);

    // The next reload that succeeds offers everything again.
    m_form->Load_Everyone_Afresh();
    QCOMPARE(child<QComboBox>("Combo1")->count(), 3);
    QVERIFY(child<HotLabel>("HotLabel7")->isEnabled());
    QCOMPARE(sheetRow(1), (QStringList{"BROAMY482KQZ", "Brown Amy", "05/03/1985", "[Use date of birth]", "Universal", "Yes"}));
}

// Supplies main with a QApplication and runs the tests. The moc output is included below it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSecurity)
#include "tst_security.moc"
