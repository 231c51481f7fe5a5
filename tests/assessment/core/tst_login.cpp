// Login of the assessment program: who is listed and how, the two login modes, the limits on
// wrong entries, and the way on to the tests menu or back to the shell.
#include "LoginFixture.h"
#include "SpokenName.h"

#include "assessment/core/LoginScreen.h"
#include "assessment/core/TestsMenuScreen.h"
#include "platform/ProgramName.h"

#include <QComboBox>
#include <QLineEdit>

using kivo::PromptIcon;

class LoginTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssessmentFixture> f;

    static LoginScreen *form() { return qobject_cast<LoginScreen *>(Navigation::current()); }
    template<typename T = QWidget>
    static T *child(const char *name) { return AssessmentFixture::screenChild<T>(name); }
    static QString prompt() { return child<QLabel>("Label2")->text(); }

    // The standard fixture: listed, hidden, done and not-quite-done people.
    static QList<FixturePerson> people()
    {
        FixturePerson adams = person("ADAZOE123ABC", "adams", "Zoe", "05/03/1985");
        FixturePerson carterU = person("CARJO0111DEF", "Carter", "Jo", "12/11/99");
        FixturePerson carterE =
            passwordPerson("CARJO0222GHI", "Carter", "Jo", "Evening", kivo::hashPassword("Secret1"));
        FixturePerson dunn = passwordPerson("DUNEVE333JKL", " Dunn ", "Eve", "Evening", "plain");
        dunn.flags = {1, 1, 1, 1, 0};
        FixturePerson done = person("BAKAL0444MNO", "Baker", "Al", "03/03/75");
        done.flags = {1, 1, 1, 1, 1};
        FixturePerson hidden = person("HIDHI0555PQR", "Bell", "Hidden", "04/04/74");
        hidden.showName = 0;
        FixturePerson emptyFlag = person("EMPEM0666STU", "Cole", "Empty", "05/05/75");
        emptyFlag.flags = {1, QVariant(), 0, 0, 0};
        FixturePerson celik = person("CELAY0888YZA", "Çelik", "Ayla", "06/06/86");
        return {dunn, carterU, done, adams, celik, hidden, carterE, emptyFlag};
    }

    // The login screen from the module menu, its opening run.
    void openLogin(const QList<FixturePerson> &persons)
    {
        f = std::make_unique<AssessmentFixture>();
        AssessmentFixture::makeDatabase(f->database);
        for (const FixturePerson &p : persons)
            addPerson(f->database, p);
        QVERIFY(f->start());
        AssessmentFixture::click("HotLabel2");
        QVERIFY(form());
        QCOMPARE(prompt(), QString());
        form()->Timer1_Timer();
    }

    // Chooses a person in the list as the user does.
    static void choose(const QString &text)
    {
        QComboBox *names = child<QComboBox>("Combo1");
        const int i = names->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        names->setCurrentIndex(i);
        emit names->activated(i);
    }

    static void chooseDate(int day, int month, int year)
    {
        QComboBox *years = child<QComboBox>("Combo4");
        const int y = years->findText(QStringLiteral(" %1").arg(year));
        QVERIFY(y >= 0);
        years->setCurrentIndex(y);
        child<QComboBox>("Combo3")->setCurrentIndex(month - 1);
        child<QComboBox>("Combo2")->setCurrentIndex(day - 1);
    }

    static void typePassword(const QString &text)
    {
        QLineEdit *box = child<QLineEdit>("Text2");
        box->clear();
        QTest::keyClicks(box, text);
    }

    QStringList messages() const
    {
        QStringList out;
        for (const kivo::PromptRecord &r : f->boxes())
            out << r.title + " | " + r.text;
        return out;
    }

private slots:
    void initTestCase() { kivo::nameProgram(QStringLiteral("KivoTest"), QStringLiteral("KIVO Vavu")); }
    void cleanup() { f.reset(); }

    // Everyone with a test to do and allowed on the list, by surname and forename through the
    // names collation (case-blind, Ç among the C's); the first person's mode sets the opening prompt, a choice sets its own.
    void listsWhoMayLogIn()
    {
        openLogin(people());
        QComboBox *names = child<QComboBox>("Combo1");
        QStringList texts;
        for (int i = 0; i < names->count(); ++i)
            texts << names->itemText(i);
        QCOMPARE(texts.size(), 5);
        QCOMPARE(texts[0], QStringLiteral("adams Zoe (Universal)"));
        QCOMPARE(QSet<QString>(texts.begin() + 1, texts.begin() + 3),
                 (QSet<QString>{"Carter Jo (Universal)", "Carter Jo (Evening)"}));
        QCOMPARE(texts[3], QStringLiteral("Çelik Ayla (Universal)"));
        QCOMPARE(texts[4], QStringLiteral("Dunn Eve (Evening)"));
        QCOMPARE(names->currentIndex(), 0);
        QCOMPARE(prompt(), QStringLiteral("Please choose your name and your date of birth"));
        QVERIFY(child("Combo2")->isVisible() && child("Combo3")->isVisible() && child("Combo4")->isVisible());
        QVERIFY(!child("Text2")->isVisible());
        QVERIFY(child("HotLabel2")->isVisible());

        choose("Carter Jo (Evening)");
        QCOMPARE(form()->loginMode(), QStringLiteral("PASSWD"));
        QCOMPARE(prompt(), QStringLiteral("Type your password in the white box. Then click on 'Next'"));
        QVERIFY(child("Text2")->isVisible() && child("Label12")->isVisible() && child("Shape1")->isVisible());
        QVERIFY(!child("Combo2")->isVisible() && !child("Shape2")->isVisible());

        choose("adams Zoe (Universal)");
        QCOMPARE(form()->loginMode(), QStringLiteral("DOB"));
        QCOMPARE(prompt(), QStringLiteral(
                               "Make your date of birth by clicking on the days, months and years. Then click on 'Next'"));
        QVERIFY(!child("Text2")->isVisible());
        QCOMPARE(child<QComboBox>("Combo2")->currentText().trimmed(), QStringLiteral("1"));
    }

    void openingPromptFollowsTheFirstPerson()
    {
        FixturePerson first = passwordPerson("ABLAB0777VWX", "Able", "Ann", "Universal", "x");
        openLogin({first, people()[3]});
        QCOMPARE(prompt(), QStringLiteral("Please choose your name and then type in your password"));
        QCOMPARE(form()->loginMode(), QStringLiteral("PASSWD"));
        // A screen reader tells the box by its label, not by the frame it sits in.
        QCOMPARE(spokenName(child("Text2")), QStringLiteral("Password:"));
    }

    void nobodyToListOffersOnlyQuit()
    {
        QList<FixturePerson> persons = people();
        persons = {persons[2], persons[5], persons[7]}; // all done, hidden, an empty flag
        openLogin(persons);
        QCOMPARE(prompt(), QStringLiteral("There are no names to choose from. Please click on 'Quit'."));
        QCOMPARE(child<QComboBox>("Combo1")->count(), 0);
        for (const char *name : {"Combo1", "Label3", "HotLabel2", "Text2", "Combo2", "Combo3", "Combo4"})
            QVERIFY2(!child(name)->isVisible(), name);
        QVERIFY(child("HotLabel1")->isVisible());
        AssessmentFixture::click("HotLabel1");
        QCOMPARE(f->launched.size(), 1);
        QCOMPARE(f->launched[0].program, f->program + "/KivoShell");
        QCOMPARE(f->launched[0].args, QStringList{"482"});
        QCOMPARE(f->exits, QList<int>{0});
    }

    // The entered date is made from the chosen day, month and year and compared with the stored
    // text, a four-digit year taking its two-digit form.
    void dateOfBirthAccepted_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("four-digit year") << "05/03/1985";
        QTest::newRow("two-digit year") << "05/03/85";
    }
    void dateOfBirthAccepted()
    {
        QFETCH(QString, stored);
        FixturePerson p = people()[3];
        p.dob = stored;
        openLogin({p});
        chooseDate(5, 3, 1985);
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        const CurrentStudentRecord &s = assessmentState().CurrentStudent;
        QCOMPARE(s.StudentCode, QStringLiteral("ADAZOE123ABC"));
        QCOMPARE(s.Surname, QStringLiteral("adams"));
        QCOMPARE(s.Forename, QStringLiteral("Zoe"));
        QCOMPARE(s.DOB, stored);
        QVERIFY(f->boxes().isEmpty());
    }

    void twoWrongDatesThenTheRightOne()
    {
        openLogin(people());
        for (int day : {6, 4}) {
            chooseDate(day, 3, 1985);
            AssessmentFixture::click("HotLabel2");
            QCOMPARE(Navigation::currentName(), QStringLiteral("Form80"));
        }
        QCOMPARE(messages(), QStringList(2, "KIVO Vavu | Date of birth is not correct!"));
        QCOMPARE(f->boxes()[0].icon, PromptIcon::None);
        chooseDate(5, 3, 1985);
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QVERIFY(f->exits.isEmpty());

        // Back through the menus: the count starts again on the next opening of the screen.
        qobject_cast<TestsMenuScreen *>(Navigation::current())->Timer1_Timer();
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::Ok);
        AssessmentFixture::click("HotLabel7");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        AssessmentFixture::click("HotLabel2");
        form()->Timer1_Timer();
        for (int i = 0; i < 2; ++i) {
            chooseDate(6, 3, 1985);
            AssessmentFixture::click("HotLabel2");
        }
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form80"));
        QVERIFY(f->exits.isEmpty());
    }

    // The count runs over everyone chosen on this opening; the third wrong date ends the program
    // without a further box and without the shell.
    void thirdWrongDateEndsTheProgram()
    {
        openLogin(people());
        chooseDate(5, 3, 1984);
        AssessmentFixture::click("HotLabel2");
        choose("Carter Jo (Universal)");
        chooseDate(5, 3, 1985);
        AssessmentFixture::click("HotLabel2");
        QVERIFY(f->exits.isEmpty());
        chooseDate(5, 3, 1985);
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(messages(), QStringList(3, "KIVO Vavu | Date of birth is not correct!"));
        QCOMPARE(f->exits, QList<int>{0});
        QVERIFY(f->launched.isEmpty());
        QVERIFY(!Navigation::current());
    }

    void passwordsAccepted_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("hashed") << QVariant(kivo::hashPassword("Secret1")) << "Secret1";
        QTest::newRow("clear text") << QVariant("Secret1") << "Secret1";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void passwordsAccepted()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        FixturePerson p = people()[6];
        p.password = stored;
        openLogin({p});
        typePassword(typed);
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(assessmentState().CurrentStudent.StudentCode, QStringLiteral("CARJO0222GHI"));
    }

    // Letter case counts, for a hash as for clear text; the box is emptied after each miss.
    void wrongPasswordIsRefused()
    {
        openLogin(people());
        choose("Carter Jo (Evening)");
        typePassword("secret1");
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form80"));
        QCOMPARE(messages(), QStringList{"Warning | Wrong password. Please try again"});
        QCOMPARE(f->boxes()[0].icon, PromptIcon::Critical);
        QCOMPARE(child<QLineEdit>("Text2")->text(), QString());
        choose("Dunn Eve (Evening)");
        typePassword("Plain");
        AssessmentFixture::click("HotLabel2");
        QCOMPARE(f->boxes().size(), 2);
        // Enter in the box acts as Next.
        typePassword("plain");
        QTest::keyClick(child<QLineEdit>("Text2"), Qt::Key_Return);
        AssessmentFixture::settle();
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form42"));
        QCOMPARE(assessmentState().CurrentStudent.StudentCode, QStringLiteral("DUNEVE333JKL"));
        QCOMPARE(assessmentState().CurrentStudent.Surname, QStringLiteral("Dunn"));
    }

    // Five wrong passwords for different people, then a sixth for anyone: the six-tries box and
    // the end of the program without the shell.
    void sixthWrongPasswordEndsTheProgram()
    {
        openLogin(people());
        for (int i = 0; i < 6; ++i) {
            choose(i % 2 ? "Dunn Eve (Evening)" : "Carter Jo (Evening)");
            typePassword(QStringLiteral("wrong%1").arg(i));
            AssessmentFixture::click("HotLabel2");
            if (i < 5)
                QVERIFY(f->exits.isEmpty());
        }
        QStringList expected(6, "Warning | Wrong password. Please try again");
        expected << "Six tries at password | Please see your supervisor or teacher for the right password";
        QCOMPARE(messages(), expected);
        QCOMPARE(f->boxes().last().icon, PromptIcon::Critical);
        QCOMPARE(f->exits, QList<int>{0});
        QVERIFY(f->launched.isEmpty());
        QVERIFY(!Navigation::current());
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
