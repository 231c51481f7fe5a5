// The two administrator password screens: the list check, the rejection messages, three strikes,
// the box kept or emptied, the mask and Quit.
#include "ShellFixture.h"
#include "SpokenName.h"

#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "shell/StartPasswordScreen.h"
#include "shell/ReturnPasswordScreen.h"
#include "shell/StartupRoad.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QSignalSpy>

namespace {
// The exact text of the box after a first or second wrong attempt; the tests compare it character
// for character.
const QString incorrect = QStringLiteral("The password you have entered is incorrect!");
// Takes the place of the text above on the third wrong attempt, so three strikes give three boxes
// and not four.
const QString strikesText = QStringLiteral("You have entered 3 incorrect passwords.");

// Builds the screen that a data row names by its object name. Any name but frmPassword gives the
// return screen, so a row for the first screen must spell its name exactly. The caller owns the
// screen, and it closes over no settings: those must be in place before the first attempt.
std::unique_ptr<PasswordScreen> makeScreen(const QString &which)
{
    if (which == "frmPassword")
        return std::make_unique<StartPasswordScreen>();
    return std::make_unique<ReturnPasswordScreen>();
}

// Makes one whole attempt: fresh text, then Return. The box is cleared first because the return
// screen keeps rejected text, and the next attempt must not depend on what the last one left
// there.
void type(PasswordScreen &screen, const QString &text)
{
    screen.txtPassword->clear();
    QTest::keyClicks(screen.txtPassword, text);
    QTest::keyClick(screen.txtPassword, Qt::Key_Return);
}
} // namespace

// Each test builds its own ShellFixture. Those about passwords put a hashed list in a new setting,
// send key events to a screen, and then read three results: how often the dialog finished, whether
// Validated() holds, and which prompts came up. Finishing alone proves nothing, since a third
// strike and Quit close the screen too. Prompts are recorded instead of shown, except in
// focusReturnsAfterTheBox, which needs a real message box.
class PasswordTest : public QObject
{
    Q_OBJECT

private slots:
    void checkPassword_data()
    {
        QTest::addColumn<QString>("list"); // entries, hashed one by one; "" for an empty list
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("second entry") << "alpha,Beta" << "Beta" << true;
        QTest::newRow("first entry") << "alpha,Beta" << "alpha" << true;
        QTest::newRow("other capitals") << "alpha,Beta" << "beta" << false;
        QTest::newRow("leading blank") << "alpha,Beta" << " Beta" << false;
        // The typed text must match one entry; the joined list typed as a whole is no password.
        QTest::newRow("the whole list") << "alpha,Beta" << "alpha,Beta" << false;
        // This list splits into three entries and the middle one is empty. Its hash is stored like
        // the others, so empty text matches it.
        QTest::newRow("empty entry takes only empty text") << "alpha,,Beta" << "" << true;
        QTest::newRow("empty entry, other text") << "alpha,,Beta" << "x" << false;
        // Nothing at all is stored here, so even empty text is refused, unlike the row with an
        // empty entry.
        QTest::newRow("empty list") << "" << "" << false;
    }
    void checkPassword()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ShellFixture f;
        kivo::ApplicationSetting &s = f.newSetting();
        QStringList stored;
        // Splitting an empty string gives one empty entry. Without this check its hash would be
        // stored, and the empty list would accept empty text.
        if (!list.isEmpty())
            for (const QString &entry : list.split(','))
                stored.append(kivo::hashPassword(entry));
        s.setPasswordList(stored.join(','));
        // Empty text is left out because every string contains the empty string, so the check
        // would fail for the empty entry.
        if (accepted && !typed.isEmpty())
            QVERIFY(!s.PasswordList().contains(typed)); // the list holds hashes, not the passwords
        // CheckPassword answers with the words True and False as text, not with a bool.
        QCOMPARE(StartupRoad::CheckPassword(typed), accepted ? QStringLiteral("True") : QStringLiteral("False"));
    }

    void threeStrikes_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("keepsText");
        QTest::newRow("first password screen empties the box") << "frmPassword" << false;
        QTest::newRow("return password screen keeps the text") << "frmShellPassword" << true;
    }
    void threeStrikes()
    {
        QFETCH(QString, screen);
        QFETCH(bool, keepsText);
        ShellFixture f;
        f.newSetting().setPasswordList(kivo::hashPassword("Secret1"));
        auto form = makeScreen(screen);
        // The spy must be connected before the first attempt, or an early close would go
        // uncounted.
        QSignalSpy closed(form.get(), &QDialog::finished);

        type(*form, "wrong1");
        QCOMPARE(form->txtPassword->text(), keepsText ? QStringLiteral("wrong1") : QString());
        type(*form, "wrong2");
        // Two strikes leave the screen open; only the third closes it.
        QCOMPARE(closed.size(), 0);
        type(*form, "wrong3");
        QCOMPARE(closed.size(), 1);
        // The screen has finished, but without a valid password; callers have to ask Validated()
        // to tell the two apart.
        QVERIFY(!form->Validated());

        const QList<kivo::PromptRecord> boxes = kivo::Prompt::shown();
        QCOMPARE(boxes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(boxes[i].title, QStringLiteral("Incorrect Password"));
            // Boxes 0 and 1 are warnings with the ordinary text; box 2 is critical and carries the
            // three-strikes text.
            QCOMPARE(boxes[i].text, i < 2 ? incorrect : strikesText);
            QCOMPARE(boxes[i].icon, i < 2 ? kivo::PromptIcon::Warning : kivo::PromptIcon::Critical);
        }
    }

    // With the real box: when it closes, the focus is back in the password box with the wrong text
    // selected, so the right password typed at once replaces it and costs no second strike.
    void focusReturnsAfterTheBox()
    {
        ShellFixture f;
        f.newSetting().setPasswordList(kivo::hashPassword("Secret1"));
        // Real boxes block until they are answered, so the timer below has to be running before
        // the first Return is sent.
        kivo::Prompt::setScripted(false);
        ReturnPasswordScreen form;
        QSignalSpy closed(&form, &QDialog::finished);
        form.show();
        // A widget can hold the keyboard focus only in an active window, so the focus checks wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.txtPassword->setFocus();
        QTRY_VERIFY(form.txtPassword->hasFocus());
        QStringList seen; // every box that comes up is answered, so a second one cannot hang the test
        QTimer closer;
        // This runs from the box's own event loop, while the Return key sent to the password box
        // is still being handled. That is why the list of seen texts can be compared straight
        // after that key.
        connect(&closer, &QTimer::timeout, &form, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The text is read before the key is sent, because Return closes the box.
            seen << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        closer.start(200);
        // Keys go to whichever widget has the focus, as a user's would, and not straight to the
        // password box. Focus left elsewhere would therefore fail the test.
        QTest::keyClicks(QApplication::focusWidget(), "wrong1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(seen, QStringList({incorrect}));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.txtPassword));
        QCOMPARE(form.txtPassword->text(), QStringLiteral("wrong1"));
        QCOMPARE(form.txtPassword->selectedText(), QStringLiteral("wrong1"));
        // Nothing is cleared first: the typing must replace the selected text. Without the
        // selection the box would hold wrong1Secret1 and be refused.
        QTest::keyClicks(QApplication::focusWidget(), "Secret1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        kivo::Prompt::setScripted(true);
        QCOMPARE(seen, QStringList({incorrect}));
        QCOMPARE(closed.size(), 1);
        QVERIFY(form.Validated());
    }

    // Two strikes do not spoil a correct third attempt: the screen closes as validated, and the
    // accepted password adds no box to the two rejections.
    void rightAfterTwoWrong()
    {
        ShellFixture f;
        f.newSetting().setPasswordList(kivo::hashPassword("Secret1"));
        StartPasswordScreen form;
        QSignalSpy closed(&form, &QDialog::finished);
        type(form, "wrong1");
        type(form, "wrong2");
        type(form, "Secret1");
        QCOMPARE(closed.size(), 1);
        QVERIFY(form.Validated());
        QCOMPARE(f.shownTexts(), QStringList({incorrect, incorrect}));
    }

    // Typing alone never counts as an attempt; the box shows X for each character and takes 50.
    void maskAndLength()
    {
        ShellFixture f;
        f.newSetting().setPasswordList(kivo::hashPassword("Secret1"));
        ReturnPasswordScreen form;
        QSignalSpy closed(&form, &QDialog::finished);
        QTest::keyClicks(form.txtPassword, "abc");
        // Tab and Escape must neither count as an attempt nor close the screen, although Escape
        // normally rejects a QDialog.
        QTest::keyClick(form.txtPassword, Qt::Key_Tab);
        QTest::keyClick(form.txtPassword, Qt::Key_Escape);
        QCOMPARE(form.txtPassword->displayText(), QStringLiteral("XXX"));
        // With abc already there, 63 characters are sent and 50 stay, so 47 of the 60 are taken.
        QTest::keyClicks(form.txtPassword, QString(60, QLatin1Char('z')));
        QCOMPARE(form.txtPassword->text().size(), 50);
        QVERIFY(kivo::Prompt::shown().isEmpty());
        QCOMPARE(closed.size(), 0);
    }

    // A screen reader tells the password box by its label, on both screens.
    void passwordBoxNamedByItsLabel_data() { quitBeforeTyping_data(); }
    void passwordBoxNamedByItsLabel()
    {
        QFETCH(QString, screen);
        ShellFixture f;
        auto form = makeScreen(screen);
        QCOMPARE(spokenName(form->txtPassword), QStringLiteral("Password:"));
    }

    // Also serves passwordBoxNamedByItsLabel, which fetches the same column; a change to the rows
    // changes both tests.
    void quitBeforeTyping_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("frmPassword") << "frmPassword";
        QTest::newRow("frmShellPassword") << "frmShellPassword";
    }
    void quitBeforeTyping()
    {
        QFETCH(QString, screen);
        ShellFixture f;
        f.newSetting().setPasswordList(kivo::hashPassword("Secret1"));
        auto form = makeScreen(screen);
        QSignalSpy closed(form.get(), &QDialog::finished);
        // Quit finishes the screen once, unvalidated and without a box: leaving is not a wrong
        // attempt.
        form->HotLabel3->Click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!form->Validated());
        QVERIFY(kivo::Prompt::shown().isEmpty());
    }

    // The laid-out screens: captions, version text, the logo placed in its band.
    void layout()
    {
        ShellFixture f;
        kivo::ApplicationSetting &s = f.newSetting();
        s.setBaseDirectory(f.program);
        s.setVersion("Version 5.1");
        ReturnPasswordScreen form;
        form.Form_Load();
        QCOMPARE(form.windowTitle(), QStringLiteral("Password Shellback Form"));
        // The label adds a trailing blank to the version text from the setting.
        QCOMPARE(form.lblVersion->text(), QStringLiteral("Version 5.1 "));
        // A logo 600 twips high: top 2865 / 2 - 300 + 600 = 1732.5 twips, 115.5 pixels.
        QCOMPARE(form.imgVamorProductLogo->y(), 116);
        // 600 twips at 15 twips to the pixel are 40 pixels.
        QCOMPARE(form.imgVamorProductLogo->height(), 40);
        const QWidget *frame = form.bfrPassword;
        // Centred in the 6495-twip frame: (6495 - 300) / 2 = 3097.5 twips, 206.5 pixels.
        QCOMPARE(form.imgVamorProductLogo->x(), 207);
        QCOMPARE(frame->x(), (form.width() - frame->width()) / 2);
        // The form is never shown here, so Form_Load itself must have given it the size of the
        // screen.
        QCOMPARE(form.size(), form.screen()->geometry().size());
    }

    // A logo on a white ground shows as the logo alone on the grey screen, not as a white box.
    void logoOnTheGreyScreen()
    {
        ShellFixture f;
        // White ground with a dark blue block at x 10 to 29 and y 10 to 19. The single white pixel
        // at (20, 15) is enclosed by the block, so it shows whether only the outer white is
        // removed.
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::white);
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 30; ++x)
                logo.setPixelColor(x, y, (x == 20 && y == 15) ? QColor(Qt::white) : QColor(Qt::darkBlue));
        // Written where the screen looks for its logo under the base directory, so it must be
        // saved before Form_Load. BMP keeps the colours exact, which the pixel checks rely on.
        QVERIFY(logo.save(f.program + "/pictures/logos/logo.bmp", "BMP"));
        kivo::ApplicationSetting &s = f.newSetting();
        s.setBaseDirectory(f.program);
        ReturnPasswordScreen form;
        form.Form_Load();
        const QImage shot = form.bfrPassword->grab().toImage();
        // Turns the logo's corner into frame coordinates, so the offsets below are pixels of the
        // image itself: (2, 2) is ground and (12, 12) lies in the block.
        const QPoint at = form.imgVamorProductLogo->mapTo(form.bfrPassword, QPoint(0, 0));
        QCOMPARE(shot.pixelColor(at + QPoint(2, 2)), QColor(0xE0, 0xE0, 0xE0));   // the white ground is gone
        QCOMPARE(shot.pixelColor(at + QPoint(12, 12)), QColor(Qt::darkBlue));     // the picture stays
        QCOMPARE(shot.pixelColor(at + QPoint(20, 15)), QColor(Qt::white));        // white inside it too
    }
};

// Supplies main() with a QApplication, which the widgets under test need before they can be built.
QTEST_MAIN(PasswordTest)
#include "tst_password.moc"
