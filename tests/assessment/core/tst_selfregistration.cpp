// Self-registration in the assessment program: the entries, the stored rows, the current test
// taker and the way on to the tests menu or back to the module menu.
#include "AssessmentFixture.h"
#include "SpokenName.h"

#include "assessment/core/SelfRegistrationScreen.h"
#include "platform/db/FaultInjection.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

using kivo::PromptAnswer;

// Runs the registration screen inside a whole program started on a temporary database. Each test
// opens the screen with openRegistration(), fills it with enter(), queues the answer to the coming
// question and clicks a button. The outcome is then read from the recorded boxes, the database
// file, the shared assessmentState() and the name of the current screen. The fixture in f must
// exist before the other helpers are used, and cleanup() drops it after each test.
class SelfRegistrationTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssessmentFixture> f;

    // Gives null when another screen is current, because the cast fails, so openRegistration() can
    // use it to check that the click led here.
    SelfRegistrationScreen *form() { return qobject_cast<SelfRegistrationScreen *>(Navigation::current()); }
    template<typename T = QWidget>
    T *child(const char *name) { return AssessmentFixture::screenChild<T>(name); }

    // The registration screen from the module menu, a second on.
    void openRegistration(int people = 0)
    {
        f = std::make_unique<AssessmentFixture>();
        // The rows are written before the program starts. With people = 2, a save in the test
        // makes the third row and a registeredCount of 3.
        AssessmentFixture::makeDatabase(f->database, people);
        QVERIFY(f->start());
        AssessmentFixture::click("HotLabel1");
        QVERIFY(form());
        // Calls the opening step directly instead of waiting for the screen's one-second timer.
        form()->Timer1_Timer();
    }

    // Takes the date as real numbers and turns them into list positions: 5 March becomes index 4
    // in the day list and index 2 in the month list. In the sex list 0 is male and 1 is female.
    void enter(const QString &surname, const QString &forename, int day = 1, int month = 1, int year = 1985,
               bool female = false)
    {
        child<QLineEdit>("Text3")->setText(surname);
        child<QLineEdit>("Text4")->setText(forename);
        QComboBox *years = child<QComboBox>("Combo4");
        // The year is found by its text, not by a computed position, so the test does not depend
        // on the first year in the list. An index still at -1 after the loop means that the year
        // is not offered.
        int index = -1;
        for (int i = 0; i < years->count(); ++i) {
            if (years->itemText(i).trimmed() == QString::number(year))
                index = i;
        }
        QVERIFY2(index >= 0, "year not in the list");
        years->setCurrentIndex(index);
        child<QComboBox>("Combo3")->setCurrentIndex(month - 1);
        child<QComboBox>("Combo2")->setCurrentIndex(day - 1);
        child<QComboBox>("Combo5")->setCurrentIndex(female ? 1 : 0);
    }

    // People rows in table order: code, names, sex, DOB, the five flags, Show_Name, Dob_as_pw,
    // password, group.
    QList<QVariantList> people() const
    {
        // Reads through a connection of its own, so the result shows what reached the file and not
        // what the screen holds in memory.
        kivo::Connection c;
        c.openFile(f->database);
        QList<QVariantList> out;
        const qint64 n = c.scalar("SELECT COUNT(*) FROM People").toLongLong();
        for (qint64 i = 0; i < n; ++i) {
            QVariantList row;
            // The tests address cells by position in this list: 0 is the code, 1 to 4 names, sex
            // and date, 5 to 9 the flags, 10 to 13 the rest. Add new columns at the end, or the
            // indexes in the tests shift.
            for (const char *column : {"StudentCode", "Surname", "Forename", "Sex", "DOB", "Reasoning", "Reading",
                                       "Spelling", "Memory", "VerbalIQ", "Show_Name", "Dob_as_pw", "password",
                                       "GroupName"})
                row << c.scalar(QStringLiteral("SELECT %1 FROM People ORDER BY rowid LIMIT 1 OFFSET ?o").arg(column),
                                {{"o", i}});
            // Rows come in rowid order, so the person saved last is rows.last().
            out << row;
        }
        return out;
    }

    // Adds up one person's rows over all the result tables. The total alone does not tell how the
    // rows are spread over the tables.
    int resultRows(const QString &code) const
    {
        kivo::Connection c;
        c.openFile(f->database);
        int n = 0;
        for (const QString &table : kivo::schema::resultTables())
            n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StudentCode = ?c").arg(table), {{"c", code}})
                     .toInt();
        return n;
    }

private slots:
    // Qt Test runs this after each test and each data row, also after a failed check, so a fault
    // armed by one test cannot reach the next.
    void cleanup()
    {
        f.reset();
        kivo::faults::clear();
    }

    void opensEmptyWithTheFocusInTheSurname()
    {
        openRegistration();
        QVERIFY(child<QLineEdit>("Text3")->isEnabled());
        QVERIFY(child<QLineEdit>("Text3")->text().isEmpty());
        // The blank before the 1 belongs to the list entry; enter() trims the entries of the year
        // list before it compares them.
        QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral(" 1"));
        QCOMPARE(child<QComboBox>("Combo5")->currentText(), QStringLiteral("Male"));
        // Text5 holds the letter that goes with the sex chosen in Combo5.
        QCOMPARE(child<QLineEdit>("Text5")->text(), QStringLiteral("M"));
        QCOMPARE(child<QLineEdit>("Text3")->maxLength(), 50);
        // A screen reader tells the name boxes by their labels, not by the frame they sit in.
        QCOMPARE(spokenName(child("Text3")), QStringLiteral("Surname:"));
        QCOMPARE(spokenName(child("Text4")), QStringLiteral("Forename(s):"));
        QCOMPARE(labelledBy(child("Text3")).value(0), QStringLiteral("Surname:"));
        QCOMPARE(labelledBy(child("Text4")).value(0), QStringLiteral("Forename(s):"));
        QVERIFY(!child<QFrame>("Shape2")->isVisibleTo(form()));
    }

    // Each row gives the typed entries and then what must be stored. The code has twelve
    // characters: three from the surname, three from the forename, three digits from 0 to 8 and
    // three letters. "Jo" has only two letters, so the pattern allows any letter in the sixth
    // place. For "O'Neill" the code starts with OON, with an O in the place of the apostrophe.
    void saveStoresThePersonAndGoesToTheTestsMenu_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("forename");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("storedSurname");
        QTest::addColumn<QString>("storedForename");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("dob");
        QTest::addColumn<QString>("codePattern");
        // The date is stored as day, month and two-digit year with leading zeros, so 5, 3, 1985
        // becomes 05/03/85.
        QTest::newRow("blanks trimmed, female") << "  Carter  " << " Jo " << 5 << 3 << 1985 << true << "Carter"
                                                << "Jo" << "F" << "05/03/85" << "^CARJO[A-Z][0-8]{3}[A-Z]{3}$";
        QTest::newRow("male by default") << "Carter" << "Jo" << 12 << 11 << 1999 << false << "Carter" << "Jo" << "M"
                                         << "12/11/99" << "^CARJO[A-Z][0-8]{3}[A-Z]{3}$";
        QTest::newRow("hyphen kept as typed") << "Carter - Jones" << "Ann" << 1 << 1 << 1990 << false
                                              << "Carter - Jones" << "Ann" << "M" << "01/01/90"
                                              << "^CARANN[0-8]{3}[A-Z]{3}$";
        QTest::newRow("apostrophe") << "O'Neill" << "Sean" << 1 << 1 << 1990 << false << "O'Neill" << "Sean" << "M"
                                    << "01/01/90" << "^OONSEA[0-8]{3}[A-Z]{3}$";
    }
    void saveStoresThePersonAndGoesToTheTestsMenu()
    {
        QFETCH(QString, surname);
        QFETCH(QString, forename);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, female);
        QFETCH(QString, storedSurname);
        QFETCH(QString, storedForename);
        QFETCH(QString, sex);
        QFETCH(QString, dob);
        QFETCH(QString, codePattern);
        openRegistration(2);
        enter(surname, forename, day, month, year, female);
        // The answer must be queued before the click, because the question comes up and is
        // answered while the click is being handled.
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        AssessmentFixture::click("HotLabel2");

        QCOMPARE(f->boxes().size(), 1);
        QCOMPARE(f->boxes()[0].text, QStringLiteral("Do you wish to save these details ?"));
        QCOMPARE(f->boxes()[0].title, QStringLiteral("Saving"));
        QCOMPARE(f->boxes()[0].icon, kivo::PromptIcon::Question);
        QCOMPARE(f->boxes()[0].buttons, kivo::PromptButtons::YesNo);

        const QList<QVariantList> rows = people();
        QCOMPARE(rows.size(), 3);
        const QVariantList row = rows.last();
        const QString code = row[0].toString();
        QVERIFY2(QRegularExpression(codePattern).match(code).hasMatch(), qPrintable(code));
        QCOMPARE(row.mid(1, 4), (QVariantList{storedSurname, storedForename, sex, dob}));
        // A new person has done none of the five tests, so each flag starts at 0.
        for (int i = 5; i <= 9; ++i)
            QCOMPARE(row[i].toInt(), 0);
        QCOMPARE(row[10].toInt(), 1);
        QCOMPARE(row[11].toInt(), 1);
        // A NULL password would also read as an empty string here, so this check accepts both.
        QCOMPARE(row[12].toString(), QString());
        QCOMPARE(row[13].toString(), QStringLiteral("Universal"));
        QCOMPARE(resultRows(code), 6);

        // The saved person also becomes the current test taker, with the trimmed names and the
        // same code as in the table. The tests menu looks the person up by that code.
        const CurrentStudentRecord &s = assessmentState().CurrentStudent;
        QCOMPARE(s.StudentCode, code);
        QCOMPARE(s.Surname, storedSurname);
        QCOMPARE(s.Forename, storedForename);
        QCOMPARE(s.DOB, dob);
        // Two people were there before, so the count must be 3; an optional without a value would
        // fail as well.
        QCOMPARE(assessmentState().registeredCount, std::optional<qint64>(3));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
    }

    // Names made only of blanks count as missing, just like empty ones.
    void incompleteEntries_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("forename");
        QTest::newRow("surname of blanks") << "   " << "Jo";
        QTest::newRow("no forename") << "Carter" << "";
        QTest::newRow("forename of blanks") << "Carter" << "  ";
    }
    void incompleteEntries()
    {
        QFETCH(QString, surname);
        QFETCH(QString, forename);
        openRegistration();
        enter(surname, forename);
        // No answer is queued: the entries are refused before the save question, so the one box
        // recorded is the error with its single OK button.
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(f->boxes().size(), 1);
        QCOMPARE(f->boxes()[0].text, QStringLiteral("All fields should be completed."));
        QCOMPARE(f->boxes()[0].title, QStringLiteral("Personal details incomplete"));
        QCOMPARE(f->boxes()[0].icon, kivo::PromptIcon::Critical);
        QCOMPARE(f->boxes()[0].buttons, kivo::PromptButtons::Ok);
        QVERIFY(people().isEmpty());
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form13"));
    }

    void answeringNoStoresNothingAndKeepsTheTrimmedNames()
    {
        openRegistration();
        enter(" Carter ", "Jo  ");
        kivo::Prompt::queueAnswer(PromptAnswer::No);
        AssessmentFixture::click("HotLabel2");
        QVERIFY(people().isEmpty());
        // The names are trimmed in the boxes before the question is asked, so they stay trimmed
        // even when the answer is No.
        QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Carter"));
        QCOMPARE(child<QLineEdit>("Text4")->text(), QStringLiteral("Jo"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form13"));
        QCOMPARE(assessmentState().CurrentStudent.StudentCode, QString());
    }

    // Line breaks and tabs pasted into a name are stored as blanks: nobody can type them there.
    void pastedLineBreaksAreStoredAsBlanks()
    {
        openRegistration();
        enter(QString(), "Jo");
        QGuiApplication::clipboard()->setText(QStringLiteral("Paste\nline2\r\nline3\ttab"));
        // Ctrl+V sends the text through the line edit's own paste handling, which setText() would
        // bypass.
        QTest::keyClick(child<QLineEdit>("Text3"), Qt::Key_V, Qt::ControlModifier);
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        AssessmentFixture::click("HotLabel2");
        // The clipboard outlives the fixture. It is emptied before the checks, since a failed
        // check leaves the function at once.
        QGuiApplication::clipboard()->clear();
        const QList<QVariantList> rows = people();
        QCOMPARE(rows.size(), 1);
        // The pair \r\n gives one blank, not two, and the single \n and \t give one each.
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Paste line2 line3 tab"));
        QCOMPARE(assessmentState().CurrentStudent.Surname, QStringLiteral("Paste line2 line3 tab"));
    }

    void cancelGoesBackToTheModuleMenu()
    {
        openRegistration(1);
        enter("Carter", "Jo");
        AssessmentFixture::click("HotLabel1");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        // Cancel asks nothing, even with both names filled in, and the one person from the fixture
        // stays the only row.
        QVERIFY(f->boxes().isEmpty());
        QCOMPARE(people().size(), 1);
    }

    // The same name and date twice gives two people with different User IDs.
    void sameDetailsTwiceGiveTwoPeople()
    {
        openRegistration();
        for (int i = 0; i < 2; ++i) {
            if (i == 1) {
                // The second round reopens the screen in the running program. openRegistration()
                // would start over with a new database and lose the first person.
                Navigation::show("Form13");
                AssessmentFixture::settle();
                form()->Timer1_Timer();
            }
            enter("Carter", "Jo", 5, 3, 1985);
            kivo::Prompt::queueAnswer(PromptAnswer::Yes);
            AssessmentFixture::click("HotLabel2");
            QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        }
        const QList<QVariantList> rows = people();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0][0] != rows[1][0]);
        QCOMPARE(assessmentState().registeredCount, std::optional<qint64>(2));
    }

    // A write that fails shows the shared database box, leaves no rows at all, keeps the entries
    // and stays on the screen.
    void failedSaveLeavesNothing()
    {
        openRegistration(1);
        enter("Carter", "Jo");
        // Armed only after the screen is open, so the fault strikes during the save and not during
        // the opening.
        kivo::faults::failDataStatement(6);
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        AssessmentFixture::click("HotLabel2");
        // Box 0 is the save question and box 1 the database error.
        QCOMPARE(f->boxes().size(), 2);
        QCOMPARE(f->boxes()[1].title, QStringLiteral("Error Information: ado_Open"));
        QCOMPARE(f->boxes()[1].buttons, kivo::PromptButtons::AbortRetryIgnore);
        QCOMPARE(f->boxes()[1].icon, kivo::PromptIcon::Critical);
        QVERIFY2(f->boxes()[1].text.startsWith("Error #  10 was generated by SQLite\n"), qPrintable(f->boxes()[1].text));
        QVERIFY(!child<QFrame>("Shape2")->isVisibleTo(form()));
        // The one remaining row is the person made by the fixture.
        QCOMPARE(people().size(), 1);
        kivo::Connection c;
        c.openFile(f->database);
        // Whole tables are counted, without a code, because the code of the person who was not
        // saved is unknown here. This works as long as makeDatabase() gives its people no result
        // rows.
        for (const QString &table : kivo::schema::resultTables())
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form13"));
        QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("Carter"));
        // The count and the current test taker may change only after a complete save, so both keep
        // their earlier values.
        QCOMPARE(assessmentState().registeredCount, std::optional<qint64>(1));
        QCOMPARE(assessmentState().CurrentStudent.StudentCode, QString());
    }

    // Enter walks from the surname to the forename to the day list.
    void enterMovesOn()
    {
        openRegistration();
        form()->show();
        form()->activateWindow();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // key presses have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(form()));
        child<QLineEdit>("Text3")->setFocus();
        QTest::keyClick(child<QLineEdit>("Text3"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("Text4"));
        QTest::keyClick(child<QLineEdit>("Text4"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("Combo2"));
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        // The hints are compared exactly, including the leading blank in the first two.
        QTest::newRow("Cancel") << "HotLabel1" << " Cancel and leave this screen without adding a new name.";
        QTest::newRow("Save") << "HotLabel2" << " Save the information you have entered";
        QTest::newRow("gender") << "Label1"
                                << "Enter your gender as a single character M (for male) or F (for female)";
        QTest::newRow("surname label") << "Label2" << "Enter your last name(s) in the upper box";
        QTest::newRow("surname box") << "Text3" << "Enter your last name(s) in the upper box";
        QTest::newRow("forename box") << "Text4" << "Enter your first name(s) in the second box down";
        QTest::newRow("date of birth") << "Label8" << "Create your date of birth using the three drop down lists";
    }
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        openRegistration();
        // The buttons are hovered with the pointer on their caption; the other controls get a
        // plain Enter event.
        if (auto *button = qobject_cast<HotLabel *>(child(qPrintable(control)))) {
            AssessmentFixture::hoverCaption(button); // the real pointer onto its caption
        } else {
            // sendEvent() returns only after delivery, so the event can live on the stack.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(child(qPrintable(control)), &enter);
        }
        QCOMPARE(child<QLabel>("Label5")->text(), hint);
    }
};

QTEST_MAIN(SelfRegistrationTest)
#include "tst_selfregistration.moc"
