// Tests menu and thank-you screen: ticks and offered tests by the done-flags, the reasoning level
// and test mode, hints, the Menu question, the way into a test and back.
#include "LoginFixture.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "platform/CursorFile.h"
#include "platform/ProgramName.h"
#include "platform/ScreenTimer.h"

#include <QImage>
#include <QPainter>

using kivo::PromptAnswer;

namespace {

// The same code must stand in the People row, in the Reasoning row and in the current test taker,
// or the menu does not find Zoe.
const char kCode[] = "ADAZOE123ABC";

// Turns "21000" into 2, 1, 0, 0, 0. The digits stay numbers, so a flag above 1 can be stored too.
QVariantList flagsOf(const QString &bits)
{
    QVariantList out;
    for (QChar c : bits)
        out << c.digitValue();
    return out;
}

// Writes states as a string of 0 and 1, so that a failed comparison shows all five places at once.
QString bitsOf(const QList<bool> &on)
{
    QString out;
    for (bool b : on)
        out += b ? u'1' : u'0';
    return out;
}

} // namespace

// Checks the tests menu and the thank-you screen against a database holding one known person.
// openMenuFor() writes her flags and marks, starts the program and shows the menu, but leaves its
// opening step undone; the tests run that step by calling Timer1_Timer(). In between they can look
// at the closed state or change assessmentState(), which the opening reads and writes. Results are
// compared as five-digit strings from ticks() and enabled(), in the order of the done-flags.
class TestsMenuTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssessmentFixture> f;

    static TestsMenuScreen *menu() { return qobject_cast<TestsMenuScreen *>(Navigation::current()); }
    template<typename T = QWidget>
    static T *child(const char *name) { return AssessmentFixture::screenChild<T>(name); }

    // Zoe adams with the given done-flags (and, when given, her stored matrix marks for items
    // 6..56), made the current test taker; the tests menu opened for her, its opening not yet run.
    void openMenuFor(const QString &flags, const QString &marks = {})
    {
        // A test may call this several times. The new fixture is built before the old one is
        // destroyed, and pointers to widgets of the earlier screen must not be used afterwards.
        f = std::make_unique<AssessmentFixture>();
        AssessmentFixture::makeDatabase(f->database);
        // A tick picture in the program folder.
        QDir().mkpath(f->program + "/Pictures/Screens");
        // The plain green picture is what ticks() recognises by its middle pixel.
        QImage tick(48, 48, QImage::Format_RGB32);
        tick.fill(Qt::green);
        QVERIFY(tick.save(f->program + "/Pictures/Screens/tick48.png"));
        // The large pointer of the program folder.
        QDir().mkpath(f->program + "/SYSTEM");
        // The 48 by 48 size is how offersTestsInOrder() tells this pointer from the standard
        // arrow.
        QImage pointer(48, 48, QImage::Format_ARGB32);
        pointer.fill(Qt::black);
        QVERIFY(kivo::writeCursorFile(f->program + "/SYSTEM/large.cur", pointer, QPoint(2, 2), nullptr));

        FixturePerson zoe = person(kCode, "adams", "Zoe", "05/03/85");
        zoe.flags = flagsOf(flags);
        addPerson(f->database, zoe);
        // Without marks no Reasoning row is written, which is the case of a person with no stored
        // answers.
        if (!marks.isEmpty()) {
            kivo::Connection c;
            c.openFile(f->database);
            c.execute("INSERT INTO Reasoning (StudentCode) VALUES (?c)", {{"c", QString::fromLatin1(kCode)}});
            // A column name cannot be a bound parameter, so the item number goes into the text and
            // only the mark is bound. There is no WHERE: every row of the table gets the mark, so
            // the table should hold only Zoe's row.
            for (int n = 6; n <= 56; ++n)
                c.execute(QStringLiteral("UPDATE Reasoning SET Item_%1 = ?m").arg(n), {{"m", marks}});
        }
        QVERIFY(f->start());
        // Naming the person in the state replaces the login, which these tests do not walk
        // through.
        assessmentState().CurrentStudent.StudentCode = QString::fromLatin1(kCode);
        Navigation::show("Form42");
        AssessmentFixture::settle();
        QVERIFY(menu());
    }

    static QString ticks()
    {
        QList<bool> on;
        for (int i = 0; i < 5; ++i) {
            QLabel *place = child<QLabel>(qPrintable(QStringLiteral("Image1(%1)").arg(i)));
            // A place without a picture counts as not ticked and is tested first, since a null
            // image has no pixel to read.
            on << (!place->pixmap().isNull() && place->pixmap().toImage().pixelColor(24, 24) == QColor(Qt::green));
        }
        return bitsOf(on);
    }

    static QString enabled()
    {
        QList<bool> on;
        // The buttons are listed in the order of the done-flags, so position n here and in ticks()
        // means the same test.
        for (const char *name : {"HotLabel1", "HotLabel2", "HotLabel3", "HotLabel4", "HotLabel5"})
            on << child(name)->isEnabled();
        return bitsOf(on);
    }

private slots:
    // Runs once before all the tests. The second name is the box title that
    // missingPersonIsToldOnce() expects.
    void initTestCase() { kivo::nameProgram(QStringLiteral("KivoTest"), QStringLiteral("KIVO Vavu")); }
    void cleanup()
    {
        // The start routine is static and outlives a test, while the one set in
        // opensTestsAndComesBack() refers to a local list. It has to be removed before another
        // test could call it.
        AssessmentTests::setStartVerbalIQTest({});
        f.reset();
    }

    // Non-verbal first, then verbal, then the other three in any order; a tick for each done.
    void offersTestsInOrder_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("offered");
        QTest::newRow("new test taker") << "00000" << "10000";
        QTest::newRow("after the non-verbal test") << "10000" << "01000";
        QTest::newRow("after both reasoning tests") << "11000" << "00111";
        QTest::newRow("word recognition done too") << "11100" << "00011";
        QTest::newRow("non-verbal reset for a retest") << "01000" << "10000";
        QTest::newRow("four done") << "11110" << "00001";
        QTest::newRow("flag above 1 counts as done") << "21000" << "00111";
    }
    void offersTestsInOrder()
    {
        QFETCH(QString, flags);
        QFETCH(QString, offered);
        openMenuFor(flags);
        QVERIFY(!child("bfrMENU")->isVisible());
        // Until the opening step has run, no button may be used, whatever the flags say.
        QCOMPARE(enabled(), QStringLiteral("00000"));
        QVERIFY(QGuiApplication::overrideCursor()); // the module menu left the standard arrow
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().size(), QSize(48, 48)); // the large pointer
        menu()->Timer1_Timer();
        QVERIFY(child("bfrMENU")->isVisible());
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Zoe adams"));
        QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Tests Menu"));
        // A flag of 2 shows the same tick as 1, so 21000 must appear as 11000.
        QString expectedTicks = flags;
        expectedTicks.replace(u'2', u'1');
        QCOMPARE(ticks(), expectedTicks);
        QCOMPARE(enabled(), offered);
        QVERIFY(f->boxes().isEmpty());
    }

    // The level and mode are worked out from the stored marks on every opening after the
    // non-verbal test, and the word tests read them from the program's state.
    void setsTheTestMode_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("mode");
        // P_Value of item n is n / 100: all failed gives the mean of items 6..8, 0.07, level 5.
        QTest::newRow("level 5") << "10000" << "F" << 5 << "FAST";
        // All passed: items 54..56 give 0.55, level 3.
        QTest::newRow("level 3") << "11000" << "P" << 3 << "NORMAL";
        // Level 0 and an empty mode stand for "not worked out".
        QTest::newRow("no stored answers") << "10000" << "" << 0 << "";
    }
    void setsTheTestMode()
    {
        QFETCH(QString, flags);
        QFETCH(QString, marks);
        QFETCH(int, level);
        QFETCH(QString, mode);
        openMenuFor(flags, marks);
        // Set after the menu is shown and before its opening step, so the row without answers
        // proves that old values are cleared and not just left alone.
        assessmentState().ReasoningLevel = 4; // left by the person before
        assessmentState().TestMode = QStringLiteral("NORMAL");
        menu()->Timer1_Timer();
        QCOMPARE(assessmentState().ReasoningLevel, level);
        QCOMPARE(assessmentState().TestMode, mode);
    }

    void hintsOnlyOverEnabledButtons()
    {
        openMenuFor("11000");
        menu()->Timer1_Timer();
        QLabel *hint = child<QLabel>("Label5");
        const QString lastThree =
            QStringLiteral("The last three tests can be done in any order. They only take about 5 minutes each.");
        for (const char *name : {"HotLabel3", "HotLabel4", "HotLabel5"}) {
            // Clearing first makes sure that the text comes from this button; the three share one
            // hint, so a leftover would look right.
            menu()->clearHint();
            AssessmentFixture::hover(name);
            QCOMPARE(hint->text(), lastThree);
        }
        AssessmentFixture::hover("HotLabel7");
        QCOMPARE(hint->text(), QStringLiteral("Select 'Menu' to leave this screen and return to the Main Menu."));
        // Both tests are done and their buttons disabled, so hovering must leave the hint empty.
        for (const char *name : {"HotLabel1", "HotLabel2"}) {
            menu()->clearHint();
            AssessmentFixture::hover(name);
            QCOMPARE(hint->text(), QString());
        }

        openMenuFor("10000");
        menu()->Timer1_Timer();
        AssessmentFixture::hover("HotLabel2");
        // The label is looked up again because hint points into the screen of the previous
        // fixture.
        QCOMPARE(child<QLabel>("Label5")->text(),
                 QStringLiteral("You should do the Verbal Reasoning test next. Afterwards you can do the remaining 3 "
                                "tests in any order you choose."));
        openMenuFor("00000");
        menu()->Timer1_Timer();
        AssessmentFixture::hover("HotLabel1");
        QCOMPARE(child<QLabel>("Label5")->text(),
                 QStringLiteral("It is important to attempt the Non-verbal Reasoning test first."));
    }

    void menuAsksBeforeLeaving()
    {
        openMenuFor("11100");
        menu()->Timer1_Timer();
        AssessmentFixture::click("HotLabel7"); // unanswered: the default button
        QCOMPARE(f->boxes().size(), 1);
        const kivo::PromptRecord box = f->boxes()[0];
        QCOMPARE(box.title, QStringLiteral("Exit assessment menu"));
        QCOMPARE(box.text,
                 QStringLiteral("All the tests have not been completed - are you sure that you want to exit ?"));
        QCOMPARE(box.icon, kivo::PromptIcon::Question);
        QCOMPARE(box.buttons, kivo::PromptButtons::OkCancel);
        // Button 1 is Cancel, counted from 0, as the unanswered question leaves the menu open.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        // Staying must not disturb the menu: ticks and offered tests are as before the question.
        QCOMPARE(ticks(), QStringLiteral("11100"));
        QCOMPARE(enabled(), QStringLiteral("00011"));

        kivo::Prompt::queueAnswer(PromptAnswer::Ok);
        AssessmentFixture::click("HotLabel7");
        QCOMPARE(f->boxes().size(), 2);
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
    }

    void allFiveDoneHandsBackWithoutShowing()
    {
        openMenuFor("11111");
        menu()->Timer1_Timer();
        // Checked before settle(), while the tests menu is still the current screen in which
        // child() searches.
        QVERIFY(!child("bfrMENU")->isVisible());
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        QVERIFY(f->boxes().isEmpty());
    }

    void missingPersonIsToldOnce()
    {
        openMenuFor("00000");
        // Changed after the menu is shown, so the opening step looks up a code that does not
        // exist. Zoe's row is in the table, so the message does not depend on an empty table.
        assessmentState().CurrentStudent.StudentCode = QStringLiteral("NOBODY000XYZ");
        menu()->Timer1_Timer();
        AssessmentFixture::settle();
        QCOMPARE(f->boxes().size(), 1);
        QCOMPARE(f->boxes()[0].title, QStringLiteral("KIVO Vavu"));
        QCOMPARE(f->boxes()[0].text, QStringLiteral("No people have been registered yet!"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
    }

    // A database that cannot be opened shows its own box and leads back to the module menu without
    // claiming that nobody is registered.
    void databaseThatCannotBeOpenedClaimsNothing()
    {
        openMenuFor("00000");
        // The folder "gone" is not created, so the file cannot be opened. The program itself has
        // started normally; only the lookup in the opening step meets the bad path.
        assessmentState().dataConnectionString =
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + f->tmp.filePath("gone/KIVORuzaData.mdb");
        menu()->Timer1_Timer();
        AssessmentFixture::settle();
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!f->boxes().isEmpty());
        for (const kivo::PromptRecord &box : f->boxes()) {
            QCOMPARE(box.buttons, kivo::PromptButtons::AbortRetryIgnore);
            QVERIFY(box.text != QStringLiteral("No people have been registered yet!"));
        }
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
    }

    // The program's timers, as each screen sets them when it opens.
    void timerIntervals_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("ms");
        QTest::newRow("self-registration opens after 1 s") << "Form13" << "Timer1" << 1000;
        QTest::newRow("login opens after 1 s") << "Form80" << "Timer1" << 1000;
        QTest::newRow("tests menu opens after 0.5 s") << "Form42" << "Timer1" << 500;
        QTest::newRow("thank-you leaves after 4 s") << "Form49" << "Timer1" << 4000;
        QTest::newRow("non-verbal demonstration starts after 1 s") << "Form16" << "Timer1" << 1000;
        QTest::newRow("non-verbal item clock ticks every 100 ms") << "Form16" << "Timer2" << 100;
        QTest::newRow("non-verbal pause of 2 s between items") << "Form16" << "InterItemDelay" << 2000;
        QTest::newRow("verbal demonstration script steps every 500 ms") << "Form812" << "Timer2" << 500;
        QTest::newRow("digit span demonstration ticks every 500 ms") << "Form46" << "Timer3" << 500;
        QTest::newRow("digit span item clock ticks every 100 ms") << "Form47" << "Timer2" << 100;
    }
    void timerIntervals()
    {
        QFETCH(QString, form);
        QFETCH(QString, timer);
        QFETCH(int, ms);
        openMenuFor("00000");
        Navigation::show(form);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), form);
        // Searched as a plain QObject because the timers have two unrelated types; the casts below
        // find out which one it is. Only the interval set is compared, so no row has to wait for
        // its timer.
        QObject *t = Navigation::current()->findChild<QObject *>(timer);
        QVERIFY(t);
        if (auto *q = qobject_cast<QTimer *>(t))
            QCOMPARE(q->interval(), ms);
        else if (auto *s = qobject_cast<kivo::ScreenTimer *>(t))
            QCOMPARE(s->interval(), ms);
        else
            QFAIL("not a timer");
    }

    // A test opens by its first screen. The verbal test's start routine runs before its title
    // card; here it reads no bank, so the title card leads back to the tests menu.
    void opensTestsAndComesBack()
    {
        openMenuFor("10000");
        QStringList calls;
        // Notes which screen is current when the routine runs. "Form42" in the list proves that it
        // ran before the title card replaced the menu.
        AssessmentTests::setStartVerbalIQTest([&] { calls << Navigation::currentName(); });
        menu()->Timer1_Timer();
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(calls, QStringList{"Form42"});
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form811"));
        QCOMPARE(child<QLabel>("Label1(3)")->text(), QStringLiteral("Verbal Reasoning"));
        // The title card leaves on its own after a while, so this keeps handling events until the
        // menu is back or the wait runs out.
        QTRY_COMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        menu()->Timer1_Timer();
        // No test was completed, so the flags are unchanged and the verbal test is offered again.
        QCOMPARE(enabled(), QStringLiteral("01000"));
    }

    // "Thank you", then the tests menu when the timer fires; once all five are done, the module
    // menu instead.
    void thankYouReturnsToTheTestsMenu()
    {
        openMenuFor("11110");
        AssessmentTests::showThankYou();
        AssessmentFixture::settle();
        auto *thanks = qobject_cast<ThankYouScreen *>(Navigation::current());
        QVERIFY(thanks);
        QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Thank you"));
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("Thank you"));
        // Fires the timer by hand instead of waiting the four seconds.
        thanks->Timer1_Timer();
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        menu()->Timer1_Timer();
        QCOMPARE(enabled(), QStringLiteral("00001"));

        kivo::Connection c;
        c.openFile(f->database);
        // Sets the last open flag behind the program's back. It takes effect because the menu
        // reads the flags from the database each time it opens.
        c.execute("UPDATE People SET Memory = 1");
        AssessmentTests::showThankYou();
        AssessmentFixture::settle();
        qobject_cast<ThankYouScreen *>(Navigation::current())->Timer1_Timer();
        AssessmentFixture::settle();
        // The thank-you screen goes to the tests menu in this case too; it is the menu's opening
        // step that finds all five done and moves on to the module menu.
        menu()->Timer1_Timer();
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
    }
};

QTEST_MAIN(TestsMenuTest)
#include "tst_testsmenu.moc"
