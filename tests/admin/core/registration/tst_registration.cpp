/*
 * Drives the registration form as a user would and checks what it leaves on the screen and in the
 * database. Before each test a new SQLite file with one person in it is made, the shared admin
 * state is pointed at that file and prompts are switched to scripted answers. A test then fills
 * the form, queues its answers in the order the prompts will come, and calls the Save button's
 * click handler directly. The results are read back from the labels, from the recorded prompts and
 * through separate database connections, so that a test sees what reached the file and not what
 * the form believes.
 */
#include "admin/core/AdminState.h"
#include "admin/core/registration/RegistrationScreen.h"
#include "common/DbUiPrompt.h"
#include "common/Schema.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/ConnectionString.h"
#include "SpokenName.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kivo::Prompt;
using kivo::PromptAnswer;

class TestRegistration : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function, and around each row of a
    // data-driven one, so no test inherits rows or entries from another.
    void init();
    void cleanup();
    void readyOneSecondAfterOpening();
    void registersAPersonEndToEnd();
    void namesAreStoredAsTypedAfterTidying_data();
    void namesAreStoredAsTypedAfterTidying();
    void incompleteEntriesAreRefused_data();
    void incompleteEntriesAreRefused();
    void answeringNoKeepsTheEntries();
    void failedSaveLeavesNothingAndKeepsEntries();
    void unopenableDatabaseOffersRetry();
    void hintsFollowThePointer();
    void entryAidsAndProgressSteps();
    void dateListsOpenAsAHandful();
    void framedGroupHasNoBandAboveItsBorder();

private:
    // The defaults describe a complete, valid person, so a test names only the values it cares
    // about.
    void type(const QString &surname, const QString &forename, int day = 5, int month = 3, int year = 1985,
              bool female = true);
    QStringList peopleRows();
    int resultRows(const QString &code);
    // Looks a widget up by object name and type. A wrong name or type gives null, which the
    // callers dereference unchecked, so renaming a widget on the form means renaming it here too.
    template<typename T = QWidget>
    T *child(const char *name) { return m_form->findChild<T *>(QString::fromLatin1(name)); }

    // Lives as long as the test object, so the tests share one directory; init replaces the
    // database file inside it.
    QTemporaryDir m_tmp;
    QString m_db;
    // Has no parent widget; init creates it and cleanup must delete it.
    RegistrationScreen *m_form = nullptr;
};

void TestRegistration::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    QFile::remove(m_db);
    // Leaves an empty file behind for the connection to open. SQLite takes an empty file as a
    // database with no tables.
    QFile(m_db).open(QIODevice::WriteOnly);
    {
        // The inner scope ends this connection's life before the form is created.
        kivo::Connection c;
        c.openFile(m_db);
        kivo::schema::createWorkingDatabase(c, QString());
        // This person is why an untouched database counts 1 row, and why the first one saved by a
        // test is rows[1].
        c.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename) VALUES ('SMIANN001ABC', 'Smith', 'Ann')"));
    }
    // The reset has to come before the assignments below, or it would undo them. Both must be in
    // place before the form is built, as its person number is expected to start from this count.
    resetAdminState();
    adminState().dataConnectionString = kivo::connectionStringFor(m_db);
    adminState().personCount = 1;
    Prompt::setScripted(true);
    Prompt::clearShown();
    kivo::wireDbUiToPrompt();
    m_form = new RegistrationScreen;
    // Runs the step that the form's timer would trigger after opening, so tests need not wait for
    // it.
    m_form->Timer1_Timer();
}

void TestRegistration::cleanup()
{
    delete m_form;
    m_form = nullptr;
    // A fault set by a test is global, so it is cleared here even when that test stopped at a
    // failed check.
    kivo::faults::clear();
}

// Fills in the form without saving. The lists are set by position, not by text: 5 March 1985
// becomes day index 4, month index 2 and year index 55 (1985 - 1930). The year list therefore has
// to start at 1930, and the sex list has to hold Male before Female.
void TestRegistration::type(const QString &surname, const QString &forename, int day, int month, int year,
                            bool female)
{
    child<QLineEdit>("Text3")->setText(surname);
    child<QLineEdit>("Text4")->setText(forename);
    child<QComboBox>("Combo4")->setCurrentIndex(year - 1930);
    child<QComboBox>("Combo3")->setCurrentIndex(month - 1);
    child<QComboBox>("Combo2")->setCurrentIndex(day - 1);
    child<QComboBox>("Combo5")->setCurrentIndex(female ? 1 : 0);
}

// Every People row as "code|surname|forename|sex|dob|flags|group|show|dobpw".
QStringList TestRegistration::peopleRows()
{
    // A connection of its own, so the rows come from the file and not from anything the form
    // holds.
    kivo::Connection c;
    c.openFile(m_db);
    QStringList rows;
    const qint64 n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toLongLong();
    for (qint64 i = 0; i < n; ++i) {
        const QVariantMap at{{QStringLiteral("i"), i}};
        // Fetches one row per query, as scalar gives a single value. Ordering by rowid keeps the
        // rows in the order they were added. In SQL, joining NULL to text gives NULL, so the sex
        // and birth date, which the person added by init lacks, are wrapped in ifnull; otherwise
        // that whole row would come back empty. A name containing a bar would shift the fields for
        // callers that split on it.
        rows << c.scalar(QStringLiteral("SELECT StudentCode || '|' || Surname || '|' || Forename || '|' || "
                                        "ifnull(Sex,'') || '|' || ifnull(DOB,'') || '|' || Reasoning || VerbalIQ || "
                                        "Reading || Spelling || Memory || '|' || GroupName || '|' || Show_Name || "
                                        "'|' || Dob_as_pw FROM People ORDER BY rowid LIMIT 1 OFFSET ?i"),
                         at)
                    .toString();
    }
    return rows;
}

// Adds up the rows held for one person across the result tables. The table name is put into the
// text because SQL cannot bind identifiers; the code is bound as a value.
int TestRegistration::resultRows(const QString &code)
{
    kivo::Connection c;
    c.openFile(m_db);
    int total = 0;
    for (const QString &table : kivo::schema::resultTables())
        total += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StudentCode = ?c").arg(table),
                          {{QStringLiteral("c"), code}})
                     .toInt();
    return total;
}

void TestRegistration::readyOneSecondAfterOpening()
{
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("Label11")->text(), QString());
    // Label13 is one more than the saves made so far here, because init set the count to 1;
    // Label10 counts from 0.
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("1"));
    QVERIFY(child<QLineEdit>("Text3")->isEnabled());
    // Single-digit days are padded with a blank to two characters.
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral(" 1"));
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("January"));
    QCOMPARE(child<QComboBox>("Combo5")->currentText(), QStringLiteral("Male"));
    QVERIFY(!child<QFrame>("Shape2")->isVisibleTo(m_form));
    // A screen reader tells the name boxes by their labels, not by the frame they sit in.
    QCOMPARE(spokenName(child("Text3")), QStringLiteral("Surname:"));
    QCOMPARE(spokenName(child("Text4")), QStringLiteral("Forename(s):"));
    // The entry frame is light grey inside, as its Save button is.
    const QImage frame2 = child("Frame2")->grab().toImage();
    // Samples a point near the lower left corner, 20 pixels in from both edges and so clear of the
    // border.
    QCOMPARE(QColor(frame2.pixel(20, frame2.height() - 20)), QColor(0xE0, 0xE0, 0xE0));
}

void TestRegistration::registersAPersonEndToEnd()
{
    type(QStringLiteral("Carter"), QStringLiteral("Jo"));
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();

    const QList<kivo::PromptRecord> shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Saving"));
    QCOMPARE(shown[0].text, QStringLiteral("Do you wish to save these details ?"));
    QCOMPARE(shown[0].buttons, kivo::PromptButtons::YesNo);
    QCOMPARE(shown[0].icon, kivo::PromptIcon::Question);

    const QStringList rows = peopleRows();
    QCOMPARE(rows.size(), 2);
    const QStringList fields = rows[1].split(u'|');
    // The code has 12 characters: three letters from the surname, three from the forename, three
    // digits and three letters. "Jo" supplies only two letters, so the sixth position may be any
    // letter. The digits run from 0 to 8.
    QVERIFY2(QRegularExpression(QStringLiteral("^CARJO[A-Z][0-8]{3}[A-Z]{3}$")).match(fields[0]).hasMatch(),
             qPrintable(fields[0]));
    // Fields 1 to 8 of the row: the date is day/month/two-digit year, and the five flags are
    // joined into "00000".
    QCOMPARE(fields.mid(1), (QStringList{"Carter", "Jo", "F", "05/03/85", "00000", "Universal", "1", "1"}));
    QCOMPARE(resultRows(fields[0]), 6);

    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLabel>("Label11")->text(), QStringLiteral("Jo Carter"));
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("2"));
    QCOMPARE(adminState().personCount.value_or(-1), 2);
    // Ready for the next person; the bar stands full while hidden.
    QCOMPARE(child<QLineEdit>("Text3")->text(), QString());
    // The entry was female, so Male here shows that the list was reset and not merely left alone.
    QCOMPARE(child<QComboBox>("Combo5")->currentText(), QStringLiteral("Male"));
    QVERIFY(!child<QFrame>("Shape2")->isVisibleTo(m_form));
    QCOMPARE(child<QFrame>("Shape2")->width(), kivo::twipsToPixels(4320));

    // A second save on the same form shows that the counts go on rising. The leap day also checks
    // that 29 February can be chosen and stored for 1996.
    type(QStringLiteral("Ng"), QStringLiteral("Al"), 29, 2, 1996, false);
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();
    QCOMPARE(peopleRows().size(), 3);
    QCOMPARE(peopleRows()[2].split(u'|').mid(1, 4), (QStringList{"Ng", "Al", "M", "29/02/96"}));
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("3"));
}

void TestRegistration::namesAreStoredAsTypedAfterTidying_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("forename");
    QTest::addColumn<QString>("storedSurname");
    QTest::addColumn<QString>("lastPerson");
    // Only the stored surname is closed up; the label for the last person still shows it as typed.
    QTest::newRow("spaced hyphen closed up") << "Carter - Jones" << "Jo" << "Carter-Jones" << "Jo Carter - Jones";
    QTest::newRow("apostrophe") << "O'Neill" << "Seán" << "O'Neill" << "Seán O'Neill";
    // Would break or alter the statement if names were pasted into the SQL text; it has to come
    // back unchanged.
    QTest::newRow("quotes and semicolons") << "x'); DROP TABLE People; --" << "Bo" << "x'); DROP TABLE People; --"
                                           << "Bo x'); DROP TABLE People; --";
    // The label joins forename, a blank and surname, so the surname's own leading blank makes two
    // in a row.
    QTest::newRow("blanks kept") << " Lee " << "Amy" << " Lee " << "Amy  Lee ";
}

void TestRegistration::namesAreStoredAsTypedAfterTidying()
{
    QFETCH(QString, surname);
    QFETCH(QString, forename);
    QFETCH(QString, storedSurname);
    QFETCH(QString, lastPerson);
    type(surname, forename);
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();
    const QStringList rows = peopleRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].split(u'|').mid(1, 2), (QStringList{storedSurname, forename}));
    QCOMPARE(child<QLabel>("Label11")->text(), lastPerson);
}

void TestRegistration::incompleteEntriesAreRefused_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("forename");
    QTest::newRow("no forename") << "Carter" << "";
    // Blanks alone count as no entry, although blanks around a real name are kept when it is
    // stored.
    QTest::newRow("forename of blanks") << "Carter" << "   ";
    QTest::newRow("surname of blanks") << "  " << "Jo";
}

void TestRegistration::incompleteEntriesAreRefused()
{
    QFETCH(QString, surname);
    QFETCH(QString, forename);
    type(surname, forename);
    // No answer is queued, because the refusal must come before the question about saving; the
    // single recorded prompt confirms that.
    m_form->HotLabel2_Click();
    const QList<kivo::PromptRecord> shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("All fields should be completed."));
    QCOMPARE(shown[0].title, QStringLiteral("Personal details incomplete"));
    QCOMPARE(shown[0].icon, kivo::PromptIcon::Critical);
    QCOMPARE(peopleRows().size(), 1);
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), surname);
}

void TestRegistration::answeringNoKeepsTheEntries()
{
    type(QStringLiteral("Carter"), QStringLiteral("Jo"));
    Prompt::queueAnswer(PromptAnswer::No);
    m_form->HotLabel2_Click();
    QCOMPARE(peopleRows().size(), 1);
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Carter"));
    QCOMPARE(child<QLineEdit>("Text4")->text(), QStringLiteral("Jo"));
    // Saves again without retyping, which works only if the date and sex were kept usable along
    // with the names.
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();
    QCOMPARE(Prompt::shown().size(), 2);
    QCOMPARE(peopleRows().size(), 2);
}

void TestRegistration::failedSaveLeavesNothingAndKeepsEntries()
{
    type(QStringLiteral("Carter"), QStringLiteral("Jo"));
    // The person's own row is statement 1, so statement 6 is result row 5. Failing this late means
    // five inserts have already succeeded and must all be undone.
    kivo::faults::failDataStatement(6); // the fifth of the six result rows
    Prompt::queueAnswer(PromptAnswer::Yes);
    // Answers the error box, after the Yes that answers the question about saving.
    Prompt::queueAnswer(PromptAnswer::Ignore);
    m_form->HotLabel2_Click();

    const QList<kivo::PromptRecord> shown = Prompt::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].title, QStringLiteral("Error Information: ado_Open"));
    QCOMPARE(shown[1].buttons, kivo::PromptButtons::AbortRetryIgnore);
    QCOMPARE(shown[1].icon, kivo::PromptIcon::Critical);
    QVERIFY2(shown[1].text.startsWith(QStringLiteral("Error #  10 was generated by SQLite\n")), qPrintable(shown[1].text));
    // Only the person from init is left, and the result tables are empty, so the save is all or
    // nothing.
    QCOMPARE(peopleRows().size(), 1);
    kivo::Connection c;
    c.openFile(m_db);
    for (const QString &table : kivo::schema::resultTables())
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Carter"));

    // The same entries save on the next try.
    Prompt::queueAnswer(PromptAnswer::Yes);
    // The fault is not cleared first, so this relies on it being used up by the failure above.
    m_form->HotLabel2_Click();
    QCOMPARE(peopleRows().size(), 2);
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("2"));
}

// A database that cannot be opened on Save gets the shared box: Retry tries again, Ignore keeps
// the entries and counts nothing.
void TestRegistration::unopenableDatabaseOffersRetry()
{
    type(QStringLiteral("Carter"), QStringLiteral("Jo"));
    const QString away = m_db + QStringLiteral(".away");
    QVERIFY(QFile::rename(m_db, away));
    // Yes starts the save, Retry answers the first error box and Ignore the second, which makes
    // three prompts, with the errors at positions 1 and 2.
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::Retry, PromptAnswer::Ignore})
        Prompt::queueAnswer(answer);
    m_form->HotLabel2_Click();

    const QList<kivo::PromptRecord> shown = Prompt::shown();
    QCOMPARE(shown.size(), 3);
    for (int i : {1, 2}) {
        QCOMPARE(shown[i].title, QStringLiteral("Error Information: ado_Open"));
        QCOMPARE(shown[i].buttons, kivo::PromptButtons::AbortRetryIgnore);
        QCOMPARE(shown[i].text, QStringLiteral("Error #  14 was generated by SQLite\nunable to open database file: ") + m_db);
    }
    // Trying to open the missing file must not create an empty one. The rename below would fail
    // too, since QFile::rename does not overwrite.
    QVERIFY(!QFile::exists(m_db));
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("Label13")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Carter"));

    QVERIFY(QFile::rename(away, m_db));
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();
    QCOMPARE(peopleRows().size(), 2);
    QCOMPARE(child<QLabel>("Label10")->text(), QStringLiteral("1"));
}

void TestRegistration::hintsFollowThePointer()
{
    QLabel *hint = child<QLabel>("Label5");
    QEvent enter(QEvent::Enter);
    // Sent straight to the widget, so the form need not be visible for this part.
    QApplication::sendEvent(child("Text4"), &enter);
    QCOMPARE(hint->text(), QStringLiteral("Enter your first name(s) in the second box down"));
    QApplication::sendEvent(child("Label8"), &enter);
    QCOMPARE(hint->text(), QStringLiteral("Create your date of birth using the three drop down lists"));
    // The buttons write theirs when the real pointer comes onto their captions.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    for (const char *name : {"HotLabel2", "HotLabel1"}) {
        // The pointer has to land on the caption inside the hot label, not on the hot label
        // itself.
        QWidget *caption = child<HotLabel>(name)->findChild<QWidget *>(QStringLiteral("lblCaption"));
        QTest::mouseMove(caption, QPoint(2, caption->height() / 2));
        QCoreApplication::processEvents();
        // Wrapped in QByteArray because comparing two plain C strings with == would compare their
        // addresses.
        if (QByteArray(name) == "HotLabel2")
            QVERIFY(hint->text().startsWith(QStringLiteral("Save the information you have entered.")));
        else
            QCOMPARE(hint->text(), QStringLiteral("Return to the Main Menu."));
    }
}

// Enter walks from surname to forename to the day list, a name box selects its text on entry,
// and the red bar is drawn at its three steps while the rows go in.
void TestRegistration::entryAidsAndProgressSteps()
{
    m_form->show();
    // Keyboard focus is only given in an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    auto *surname = child<QLineEdit>("Text3");
    auto *forename = child<QLineEdit>("Text4");
    // Filled in beforehand so that there is text to find selected when Enter moves the focus here.
    forename->setText(QStringLiteral("Jo"));
    surname->setFocus();
    QTest::keyClicks(surname, QStringLiteral("Carter"));
    QTest::keyClick(surname, Qt::Key_Return);
    QTRY_VERIFY(forename->hasFocus());
    QTRY_COMPARE(forename->selectedText(), QStringLiteral("Jo"));
    QTest::keyClick(forename, Qt::Key_Return);
    QTRY_VERIFY(child("Combo2")->hasFocus());

    QList<int> widths;
    auto *bar = child<QFrame>("Shape2");
    // Notes the bar's width each time it is about to be painted. Returning false lets the painting
    // go on as usual.
    struct Watch : QObject
    {
        QFrame *bar;
        QList<int> *widths;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                *widths << bar->width();
            return false;
        }
    } watch;
    watch.bar = bar;
    watch.widths = &widths;
    // Installed just before saving, so the list holds the paints of the save alone.
    bar->installEventFilter(&watch);
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel2_Click();
    // The steps are 2592 twips apart: 864, 3456, 6048. The list must match exactly, so the form
    // has to paint the bar once per step during the click itself; the test runs no event loop in
    // between. An extra repaint would fail it as well.
    QCOMPARE(widths, (QList<int>{kivo::twipsToPixels(864), kivo::twipsToPixels(3456), kivo::twipsToPixels(6048)}));
    QVERIFY(!bar->isVisibleTo(m_form));
    QCOMPARE(bar->width(), kivo::twipsToPixels(4320));
}

// The generated main needs only the class declaration, so test functions can still be defined
// below it.
QTEST_MAIN(TestRegistration)
// The day and year lists open as a scrollable handful of entries, not as tall as the screen.
void TestRegistration::dateListsOpenAsAHandful()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    for (const char *name : {"Combo2", "Combo4"}) {
        auto *list = child<QComboBox>(name);
        // The list must be much longer than the popup, or the height and scroll bar checks would
        // prove nothing.
        QVERIFY(list->count() > 20);
        list->showPopup();
        // The view sits inside a popup window of its own, and that window's height is what the
        // user sees.
        QWidget *popup = list->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const int row = list->view()->sizeHintForRow(0);
        // Allows 7 to 10 rows to leave room for frame and style differences; with rows of 16
        // pixels that is 112 to 160.
        QVERIFY2(popup->height() >= 7 * row && popup->height() <= 10 * row,
                 qPrintable(QStringLiteral("%1: %2 px for rows of %3 px").arg(name).arg(popup->height()).arg(row)));
        QVERIFY(list->view()->verticalScrollBar()->isVisible());
        list->hidePopup();
    }
}

// The framed group is grey within its border; above the border the white screen shows.
void TestRegistration::framedGroupHasNoBandAboveItsBorder()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    auto *group = child<QGroupBox>("Frame2");
    // Grabs the whole form, not just the group, so that whatever shows through above the border is
    // the form's own background.
    const QImage shot = m_form->grab().toImage();
    // Takes a point in the group's coordinates and reads its colour from the picture of the form.
    // Image pixels match widget coordinates only at a display scale of 1.
    const auto at = [&](int x, int y) { return shot.pixelColor(group->mapTo(m_form, QPoint(x, y))); };
    // One pixel below the group's top edge, which is still above the drawn border.
    QCOMPARE(at(group->width() - 20, 1), QColor(Qt::white));
    QCOMPARE(at(group->width() - 8, group->height() / 2), QColor(0xE0, 0xE0, 0xE0));
}

#include "tst_registration.moc"
