// Settings page and password dialog.
#include "AdminFixture.h"
#include "ProductRows.h"

#include "admin/core/SettingsScreen.h"
#include "admin/core/PasswordDialog.h"
#include "common/Password.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// Answers the password dialogs that will open, one entry each: typed and confirmed with Enter,
// or std::nullopt for Quit.
class DialogAnswers : public QObject
{
public:
    // Build this before the click that opens the dialogs: a modal dialog holds up the test's own
    // code, so the answers have to come from a timer that fires inside the dialog's event loop.
    explicit DialogAnswers(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::poll);
        m_timer.start(5);
    }
    // Label texts of the dialogs in the order they were answered, copied before the keys are sent,
    // so a test can still check them when the dialogs are gone.
    QStringList prompts, headings;
    // Zero after the click shows that no planned dialog failed to appear.
    int left() const { return m_answers.size(); }

private:
    // Acts only when the active modal window is a PasswordDialog not yet answered and an entry is
    // left; the cast gives null when there is no such window or it is of another kind. A dialog
    // beyond the last entry stays open, so the list needs one entry for each dialog expected.
    void poll()
    {
        auto *dialog = qobject_cast<PasswordDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool() || m_answers.isEmpty())
            return;
        // Marked before any key is sent: the timer can fire again while this dialog is still the
        // active one, and without the mark it would use up the entry meant for the next dialog.
        dialog->setProperty("answered", true);
        prompts << dialog->findChild<QLabel *>("Label1")->text();
        headings << dialog->findChild<QLabel *>("Label2")->text();
        const std::optional<QString> answer = m_answers.takeFirst();
        // An empty string is still an answer, confirmed with Enter after typing nothing; only
        // std::nullopt takes the Quit path.
        if (answer) {
            auto *edit = dialog->findChild<QLineEdit *>("Text1");
            QTest::keyClicks(edit, *answer);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            dialog->HotLabel3_Click();
        }
    }
    QList<std::optional<QString>> m_answers;
    QTimer m_timer;
};

// Reads the file through a connection of its own, so the tests see what was really saved and not
// the value the program holds in adminState().
QString storedPassword(const QString &database)
{
    kivo::Connection c;
    c.openFile(database);
    return c.scalar("SELECT Admin_Password FROM Customer_Details").toString();
}

QVariant storedFlag(const QString &database)
{
    kivo::Connection c;
    c.openFile(database);
    return c.scalar("SELECT Xtra_Integer FROM Customer_Details");
}

// Null when the program does not start or when the click on the menu leads to some other screen,
// since the cast then fails.
SettingsScreen *openSettings(AdminFixture &f)
{
    if (!f.start())
        return nullptr;
    AdminFixture::click("HotLabel6");
    return qobject_cast<SettingsScreen *>(Navigation::current());
}

} // namespace

// Apart from entryBox(), the tests start the program on a database of their own, work the page by
// clicks and then look at what the user sees, at the row in the file and at adminState(). The file
// and the state have to agree after a refused change just as after an accepted one.
class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void page()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old");
        SettingsScreen *page = openSettings(f);
        QVERIFY(page);
        QCOMPARE(AdminFixture::screenChild<QLabel>("Label10")->text(), QStringLiteral("Settings Page"));
        QCOMPARE(AdminFixture::screenChild<QLabel>("lblVersion")->text(), QStringLiteral("Version 5.13       [26 May 2015]"));
        QCOMPARE(AdminFixture::screenChild<QLabel>("Image2")->property("indicator").toString(), QStringLiteral("off"));
        QLabel *hint = AdminFixture::screenChild<QLabel>("Label1");
        AdminFixture::hover("HotLabel1");
        QCOMPARE(hint->text(), QStringLiteral("Return to Main Menu"));
        AdminFixture::hover("HotLabel2");
        QCOMPARE(hint->text(), QStringLiteral("Click on 'Change password' to change the administrator's password."));
        AdminFixture::hover("HotLabel4");
        QVERIFY(hint->text().startsWith("In some circumstances you may wish to allow each student"));
        AdminFixture::click("HotLabel1");
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
    }

    void changeAccepted()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old");
        QVERIFY(openSettings(f));
        // The answer is queued first, because the question and both dialogs are dealt with during
        // the click.
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::Yes);
        DialogAnswers answers({QString("abc"), QString("abc")});
        AdminFixture::click("HotLabel2");
        QCOMPARE(answers.left(), 0);
        QCOMPARE(answers.prompts, (QStringList{"Enter your NEW password", "Enter NEW password again"}));
        QCOMPARE(answers.headings, (QStringList{"Password: ", "Password: "}));

        QCOMPARE(f.boxes().size(), 2);
        QCOMPARE(f.boxes()[0].title, QStringLiteral("Change admin password"));
        QCOMPARE(f.boxes()[0].text, QStringLiteral("Do you wish to change your KIVO administrator's password ?"));
        QCOMPARE(f.boxes()[0].buttons, kivo::PromptButtons::YesNo);
        QCOMPARE(f.boxes()[0].icon, kivo::PromptIcon::None);
        QCOMPARE(f.boxes()[1].title, QStringLiteral("New password"));
        // The box that reports the change must not show the new password in clear.
        QVERIFY(!f.boxes()[1].text.contains("abc"));

        const QString stored = storedPassword(f.database);
        // Three checks show that a hash was stored: the text differs from what was typed, it
        // verifies against "abc", and the former password no longer fits.
        QVERIFY(stored != "abc");
        QVERIFY(kivo::verifyPassword("abc", stored));
        QVERIFY(!kivo::verifyPassword("old", stored));
        QCOMPARE(adminState().adminPassword, stored); // at once for the rest of the run
    }

    void changeRefused_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("entries");
        QTest::addColumn<QString>("box"); // empty: no box after the question
        // The two entries are compared exactly, so neither letter case nor a trailing blank is
        // overlooked. A mismatch gets the bare message; the rows further down use equal entries
        // that break a rule, and there the box names the rule.
        QTest::newRow("entries differ in case")
            << QList<std::optional<QString>>{QString("abc"), QString("abC")} << "Cannot change password.";
        QTest::newRow("entries differ by a trailing blank")
            << QList<std::optional<QString>>{QString("abc"), QString("abc ")} << "Cannot change password.";
        QTest::newRow("two empty entries")
            << QList<std::optional<QString>>{QString(""), QString("")}
            << "Cannot change password.\nThe password must not be empty.";
        QTest::newRow("a comma") << QList<std::optional<QString>>{QString("a,b"), QString("a,b")}
                                 << "Cannot change password.\nThe password must not contain a comma.";
        QTest::newRow("a leading blank") << QList<std::optional<QString>>{QString(" abc"), QString(" abc")}
                                         << "Cannot change password.\nThe password must not begin or end with a blank.";
        QTest::newRow("a trailing blank") << QList<std::optional<QString>>{QString("abc "), QString("abc ")}
                                          << "Cannot change password.\nThe password must not begin or end with a blank.";
        QTest::newRow("Quit at the first prompt") << QList<std::optional<QString>>{std::nullopt} << "";
        QTest::newRow("Quit at the second prompt") << QList<std::optional<QString>>{QString("abc"), std::nullopt} << "";
    }
    void changeRefused()
    {
        QFETCH(QList<std::optional<QString>>, entries);
        QFETCH(QString, box);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old");
        QVERIFY(openSettings(f));
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::Yes);
        DialogAnswers answers(entries);
        AdminFixture::click("HotLabel2");
        QCOMPARE(answers.left(), 0);
        // The question itself is the first box, so a Quit leaves one box and a refusal leaves two.
        QCOMPARE(f.boxes().size(), box.isEmpty() ? 1 : 2);
        if (!box.isEmpty()) {
            QCOMPARE(f.boxes()[1].title, QStringLiteral("Error"));
            QCOMPARE(f.boxes()[1].icon, kivo::PromptIcon::Information);
            QCOMPARE(f.boxes()[1].text, box);
        }
        // The start has hashed the clear-text password of the older version; it still opens.
        QVERIFY(kivo::verifyPassword(QStringLiteral("old"), storedPassword(f.database)));
        QCOMPARE(adminState().adminPassword, storedPassword(f.database));
    }

    void answerNoChangesNothing()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old");
        QVERIFY(openSettings(f));
        // No DialogAnswers object is set up here, because no password dialog may open after a No.
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::No);
        AdminFixture::click("HotLabel2");
        QCOMPARE(f.boxes().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(kivo::verifyPassword(QStringLiteral("old"), storedPassword(f.database)));
        QCOMPARE(adminState().adminPassword, storedPassword(f.database));
    }

    void entryBox()
    {
        AdminFixture f;
        // The dialog is built directly, without the page, so the test itself fills the shared
        // exchange with the texts beforehand.
        passwordDialogExchange().heading = "Password: ";
        passwordDialogExchange().prompt = "Enter your NEW password";
        PasswordDialog dialog;
        auto *edit = dialog.findChild<QLineEdit *>("Text1");
        // Thirty characters are typed and 24 remain, so the field drops the last six. The mask is
        // checked as an asterisk, since the default mask character depends on the platform's
        // style.
        QTest::keyClicks(edit, QString(30, 'x'));
        QCOMPARE(edit->text(), QString(24, 'x'));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->displayText(), QString(24, '*'));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
    }

    void printOwnReportSwitch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("first");   // the indicator when the page opens
        QTest::addColumn<int>("afterOne");
        QTest::addColumn<int>("afterTwo");
        QTest::newRow("off") << QVariant(0) << "off" << 1 << 0;
        QTest::newRow("on") << QVariant(1) << "on" << 0 << 1;
        // A stored 2 counts as on: the first click writes 0 and the second writes 1, so the 2 does
        // not come back.
        QTest::newRow("stored 2 reads as on") << QVariant(2) << "on" << 0 << 1;
    }
    void printOwnReportSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, first);
        QFETCH(int, afterOne);
        QFETCH(int, afterTwo);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old", stored);
        QVERIFY(openSettings(f));
        // The label is looked up again at each call, so the value is the one shown at that moment.
        auto indicator = [] { return AdminFixture::screenChild<QLabel>("Image2")->property("indicator").toString(); };
        QCOMPARE(indicator(), first);
        AdminFixture::click("HotLabel4");
        QCOMPARE(storedFlag(f.database).toInt(), afterOne);
        QCOMPARE(indicator(), afterOne ? QStringLiteral("on") : QStringLiteral("off"));
        QCOMPARE(adminState().printOwnReport, afterOne == 1);
        AdminFixture::click("HotLabel4");
        QCOMPARE(storedFlag(f.database).toInt(), afterTwo);
        QCOMPARE(indicator(), afterTwo ? QStringLiteral("on") : QStringLiteral("off"));
        QVERIFY(f.boxes().isEmpty());
    }

    // The start reads the first product row by its trimmed name, and the page writes that row alone.
    void paddedProductRowIsTheOneReadAndWritten()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old", 0);
        // The rows have to be in the file before the start, as that is when the program picks its
        // product row and takes the password and institution from it.
        writePaddedProductRows(f.database, QStringLiteral("Padded1"), QStringLiteral("Later1"));
        QVERIFY(openSettings(f));
        QVERIFY(kivo::verifyPassword(QStringLiteral("Padded1"), adminState().adminPassword));
        QCOMPARE(adminState().institution, QStringLiteral("Padded"));
        AdminFixture::click("HotLabel4");
        QVERIFY(adminState().printOwnReport);
        kivo::Connection c;
        c.openFile(f.database);
        // The inner SELECT fixes the order of the rows, so one text shows all three flags: only
        // the middle row may have gone from 0 to 1.
        QCOMPARE(c.scalar("SELECT group_concat(Institution || '=' || Xtra_Integer, ' ') FROM "
                          "(SELECT * FROM Customer_Details ORDER BY rowid)").toString(),
                 QStringLiteral("Other=0 Padded=1 Later=0"));

        // A new password goes into that row alone, as a hash.
        kivo::Prompt::queueAnswer(kivo::PromptAnswer::Yes);
        DialogAnswers answers({QString("New2"), QString("New2")});
        AdminFixture::click("HotLabel2");
        QCOMPARE(answers.left(), 0);
        const QStringList passwords =
            c.scalar("SELECT group_concat(Admin_Password, ' ') FROM (SELECT * FROM Customer_Details ORDER BY rowid)")
                .toString()
                .split(' ');
        // The values were joined with blanks and split at them again, so three parts also means
        // that the new hash contains no blank.
        QCOMPARE(passwords.size(), 3);
        QCOMPARE(passwords[0], QStringLiteral("other"));
        QVERIFY(kivo::verifyPassword("New2", passwords[1]));
        QCOMPARE(passwords[2], QStringLiteral("Later1"));
    }

    void missingProductRow()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1, "old", 0);
        QVERIFY(openSettings(f));
        {
            // The row is removed only after the page has opened, so the page loads normally and it
            // is the click's write that finds no row.
            kivo::Connection c;
            c.openFile(f.database);
            c.execute("DELETE FROM Customer_Details");
        }
        AdminFixture::click("HotLabel4");
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes()[0].text, QStringLiteral("The settings could not be saved. Nothing has been changed."));
        // After the failed write the switch must still be off in memory and on the page, or both
        // would claim a setting that was not saved.
        QVERIFY(!adminState().printOwnReport);
        QCOMPARE(AdminFixture::screenChild<QLabel>("Image2")->property("indicator").toString(), QStringLiteral("off"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form2")); // still usable
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
