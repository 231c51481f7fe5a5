/*
 * Lets a person choose their name and prove who they are before the tests menu opens. A second
 * after construction the timer loads the people who still have tests to do; the row number in the
 * name list is also the index into m_list. Choosing a name sets m_mode and shows either the
 * password row or the date of birth row. "Next" copies the entry into the shared CurrentStudent,
 * which later screens read, and checks the answer by that mode. Too many wrong answers end the
 * program.
 */
#include "assessment/core/LoginScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "common/AdoHelpers.h"
#include "common/Password.h"
#include "common/pickers/DobPicker.h"
#include "common/screens/ScreenParts.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "platform/db/DbError.h"
#include "platform/db/NamesCollation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr quint32 kLightGrey = 0x00E0E0E0;
constexpr quint32 kDarkGrey = 0x00808080;
constexpr quint32 kWhite = 0x00FFFFFF;
// Each limit has its own counter, so two wrong dates and five wrong passwords together do not
// reach either.
constexpr int kDateLimit = 3;     // wrong dates of birth that end the program
constexpr int kPasswordLimit = 6; // wrong passwords that end the program

// Everyone who still has a test to do and may be listed. A row with an empty done-flag sums to
// nothing and is left out. Ordered as the list shows the names, through the names collation: the
// surname without blanks at its ends, then the forename.
const QString kStudentsSql = QStringLiteral(
    "SELECT StudentCode, Surname, Forename, DOB, GroupName, password, Dob_as_pw FROM People "
    "WHERE Reasoning + VerbalIQ + Reading + Spelling + Memory < 5 AND Show_Name = 1 "
    "ORDER BY TRIM(Surname) COLLATE %1, Forename COLLATE %1").arg(QLatin1String(kivo::kNamesCollation));

// White text for the dark grey panels, set to the right so that it ends next to its entry field.
QLabel *whiteCaption(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    QLabel *l = AssessmentLook::label(parent, name, text, left, top, width, 255);
    AssessmentLook::style(l, QStringLiteral("Verdana"), 9.75, kWhite, true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Only for display: two people with the same text are still told apart, since the choice is read
// by row number and not by name.
QString LoginScreen::listText(const LoginListEntry &entry)
{
    return entry.Surname + QLatin1Char(' ') + entry.Forename + QStringLiteral(" (") + entry.GroupName
           + QLatin1Char(')');
}

LoginScreen::LoginScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form80"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    setCursor(Qt::ArrowCursor);

    BubbleFrame *bubble = AssessmentLook::bubbleFrame(this, "bfrEntry");

    AssessmentLook::logo(bubble, "Image1", 5400, 240);
    HotLabel *quit = AssessmentLook::button(bubble, "HotLabel1", QStringLiteral("Quit"), 13800, 10560, 30,
                                            QStringLiteral("Pictures/Buttons/48/quit.png"));

    auto *frame2 = new QGroupBox(QStringLiteral("Security check"), bubble);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(3115, 3720, 9135, 4095));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75));
    AssessmentLook::frameLook(frame2, kLightGrey);

    m_prompt = AssessmentLook::label(frame2, "Label2", QString(), 360, 480, 8415, 495);
    AssessmentLook::style(m_prompt, QStringLiteral("Microsoft Sans Serif"), 9.75, 0x00000000);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setAutoFillBackground(true);
    QPalette yellow = m_prompt->palette();
    // OLE colours hold blue in the highest of their three bytes, so 0x00C0FFFF is red FF, green FF
    // and blue C0, a pale yellow.
    yellow.setColor(QPalette::Window, kivo::oleColor(0x00C0FFFF));
    m_prompt->setPalette(yellow);

    m_nameLabel = AssessmentLook::label(frame2, "Label3", QStringLiteral("Name:"), 1560, 1680, 780, 255);
    AssessmentLook::style(m_nameLabel, QStringLiteral("Verdana"), 9.75, 0x00000000);
    m_names = kivo::ScreenParts::list(frame2, "Combo1", 2400, 1560, 4335);
    m_names->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75));

    // Made before its caption and field because Qt stacks later siblings on top; made after them,
    // the panel would cover them. The date panel follows the same order.
    m_passwordPanel = kivo::ScreenParts::shape(frame2, "Shape1", 2520, 2640, 4215, 615, kDarkGrey);
    m_passwordLabel = whiteCaption(frame2, "Label12", QStringLiteral("Password:"), 2520, 2880, 1200);
    m_password = kivo::ScreenParts::textBox(frame2, "Text2", 3840, 2760, 2805, 360,
                                            kivo::ScreenParts::EntryLook::Plain);
    m_password->setFont(kivo::windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    m_password->setEchoMode(QLineEdit::Password);
    kivo::ScreenParts::nameByLabel(m_password, m_passwordLabel);
    // Lets eventFilter see the keys typed here, so that Enter can act as "Next".
    m_password->installEventFilter(this);

    m_datePanel = kivo::ScreenParts::shape(frame2, "Shape2", 1080, 3120, 5655, 615, kDarkGrey);
    m_dateLabel = whiteCaption(frame2, "Label4", QStringLiteral("Date of birth:"), 1080, 3300, 1680);
    m_day = kivo::ScreenParts::list(frame2, "Combo2", 2880, 3247, 975, kivo::ScreenParts::EntryLook::Plain);
    m_month = kivo::ScreenParts::list(frame2, "Combo3", 3840, 3247, 1575, kivo::ScreenParts::EntryLook::Plain);
    m_year = kivo::ScreenParts::list(frame2, "Combo4", 5400, 3247, 1095 + 150,
                                     kivo::ScreenParts::EntryLook::Plain);
    m_picker = new DobPicker(m_day, m_month, m_year, nullptr, nullptr, this);

    m_next = AssessmentLook::button(frame2, "HotLabel2", QStringLiteral("Next "), 7680, 3240, 150,
                                    QStringLiteral("Pictures/Buttons/32/next.png"), kLightGrey);

    // Until the list has been read there is nobody to choose, so the name list, both answer rows
    // and "Next" start hidden. Load_Students brings back the names and Combo1_Click the row that
    // fits the person.
    showPasswordRow(false);
    showDateRow(false);
    m_next->hide();
    m_nameLabel->hide();
    m_names->hide();

    connect(quit, &HotLabel::Click, this, &LoginScreen::HotLabel1_Click);
    connect(m_next, &HotLabel::Click, this, &LoginScreen::HotLabel2_Click);
    // A choice in the list, the same person again included.
    connect(m_names, &QComboBox::activated, this, &LoginScreen::Combo1_Click);

    // The constructor returns without touching the database; the list is read from the event loop
    // one second later.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &LoginScreen::Timer1_Timer);
    m_timer1->start();
}

void LoginScreen::setPrompt(const QString &text)
{
    m_prompt->setText(text);
}

void LoginScreen::showPasswordRow(bool on)
{
    m_passwordPanel->setVisible(on);
    m_passwordLabel->setVisible(on);
    m_password->setVisible(on);
}

void LoginScreen::showDateRow(bool on)
{
    m_datePanel->setVisible(on);
    m_dateLabel->setVisible(on);
    m_day->setVisible(on);
    m_month->setVisible(on);
    m_year->setVisible(on);
}

void LoginScreen::Timer1_Timer()
{
    // The single-shot timer fires once by itself; the flag also stops a direct second call from
    // loading the list again.
    if (m_opened) // once per opening of the screen
        return;
    m_opened = true;
    m_timer1->stop();
    setPrompt(QStringLiteral("Please wait..."));
    Load_Students();
    // Covers both a query without rows and a read that failed before its first row.
    if (m_list.isEmpty()) {
        setPrompt(QStringLiteral("There are no names to choose from. Please click on 'Quit'."));
        return;
    }
    // Replaces the prompt that Combo1_Click set while the list was loading. It speaks of choosing
    // a name first, and its wording follows the first person's kind of check.
    setPrompt(m_list.first().Dob_as_pw <= 0
                  ? QStringLiteral("Please choose your name and then type in your password")
                  : QStringLiteral("Please choose your name and your date of birth"));
}

// Reads the rows into m_list and their texts into the name list, in the order the query gives.
// Someone with all five done-flags set sums to 5 and is not among them, so a person drops off the
// list after the last test. With at least one entry the first is chosen at once, so an answer row
// is on show from the start.
void LoginScreen::Load_Students()
{
    // Both are emptied together, because a row left in just one of them would shift every index
    // after it.
    m_list.clear();
    m_names->clear();
    kivo::AdoPair ado;
    try {
        ado.ado_Open(assessmentState().dataConnectionString, kStudentsSql,
                     QStringLiteral("ReadOnly"));
        if (ado.rs().isOpen()) { // else ado_Open has shown its box and the user chose to go on
            kivo::Recordset &rs = ado.rs();
            QStringList texts;
            for (; !rs.eof(); rs.moveNext()) {
                LoginListEntry e;
                e.StudentCode = rs.field(QStringLiteral("StudentCode")).toString();
                // Trimmed like the sort key in the query; with its leading blanks a surname would
                // look out of order in the list.
                e.Surname = rs.field(QStringLiteral("Surname")).toString().trimmed();
                e.Forename = rs.field(QStringLiteral("Forename")).toString();
                e.DOB = rs.field(QStringLiteral("DOB")).toString();
                e.GroupName = rs.field(QStringLiteral("GroupName")).toString();
                e.password = rs.field(QStringLiteral("password")).toString();
                e.Dob_as_pw = rs.field(QStringLiteral("Dob_as_pw")).toInt();
                // The entry and its text are added in step, which keeps row n of the list on entry
                // n.
                m_list.append(e);
                texts.append(listText(e));
            }
            m_names->addItems(texts);
        }
    } catch (const kivo::DbError &) {
        // ado_Open has shown its box and the user chose to go on: the list holds what was read.
    }
    // Stands after the try block, so it runs whether the read succeeded or threw.
    ado.ado_Close();

    const bool anyone = !m_list.isEmpty();
    m_nameLabel->setVisible(anyone);
    m_names->setVisible(anyone);
    if (anyone) {
        m_names->setCurrentIndex(0);
        // Setting the index from code does not emit activated, so the handler is called directly
        // to show the first person's row.
        Combo1_Click();
    }
}

// Picks the kind of check from the chosen person's Dob_as_pw: below 1 asks for the password, 1 or
// more for the date of birth. One row is hidden before the other is shown, as the two overlap on
// the form. m_mode keeps the choice for HotLabel2_Click.
void LoginScreen::Combo1_Click()
{
    const int index = m_names->currentIndex();
    // An empty combo box has index -1.
    if (index < 0 || index >= m_list.size())
        return;
    if (m_list[index].Dob_as_pw < 1) {
        m_mode = QStringLiteral("PASSWD");
        showDateRow(false);
        showPasswordRow(true);
        m_next->show();
        setPrompt(QStringLiteral("Type your password in the white box. Then click on 'Next'"));
        m_password->setFocus();
    } else {
        m_mode = QStringLiteral("DOB");
        showPasswordRow(false);
        showDateRow(true);
        m_next->show();
        // The three lists are filled again at every choice of a date of birth person, the same one
        // again included.
        m_picker->Populate_Date_List(31, 1);
        m_picker->Populate_Months_List();
        m_picker->Populate_Year_List();
        setPrompt(QStringLiteral(
            "Make your date of birth by clicking on the days, months and years. Then click on 'Next'"));
    }
}

bool LoginScreen::dateOfBirthMatches(const LoginListEntry &entry) const
{
    // Built from the chosen day, month and year, whatever the lists show.
    const QString entered = m_picker->dateOfBirthText();
    QString stored = entry.DOB;
    // "05/03/1998" becomes "05/03/" and "98", so "05/03/98"; text of any other length is compared
    // as stored.
    if (stored.size() == 10) // "dd/mm/yyyy" takes the two-digit form
        stored = stored.left(6) + stored.right(2);
    return entered == stored;
}

void LoginScreen::HotLabel2_Click()
{
    const int index = m_names->currentIndex();
    // m_mode is empty until a name has been chosen, and without it there is no check to make.
    if (index < 0 || index >= m_list.size() || m_mode.isEmpty())
        return;
    const LoginListEntry &entry = m_list[index];
    CurrentStudentRecord &current = assessmentState().CurrentStudent;
    current.StudentCode = entry.StudentCode;
    current.Surname = entry.Surname;
    current.Forename = entry.Forename;
    current.DOB = entry.DOB;

    if (m_mode == QLatin1String("DOB")) {
        if (!dateOfBirthMatches(entry)) {
            kivo::Prompt::message(QStringLiteral("Date of birth is not correct!"));
            // The count goes up before it is compared, so from 0 the third wrong date ends the
            // program. Choosing another name does not set it back.
            if (++m_wrongDates >= kDateLimit)
                Navigation::endProgram(false);
            // endProgram is an ordinary call that comes back here, so this return is what keeps a
            // wrong date from reaching the tests menu.
            return;
        }
    } else if (!kivo::verifyPassword(m_password->text(), entry.password)) {
        kivo::Prompt::message(QStringLiteral("Wrong password. Please try again"), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Warning"));
        // Clears the field and puts the cursor back for the next try; the chosen name stays.
        m_password->clear();
        m_password->setFocus();
        // Counted across all names, like the dates. The sixth wrong password shows a second box
        // after the usual one and then ends the program.
        if (++m_wrongPasswords >= kPasswordLimit) {
            kivo::Prompt::message(QStringLiteral("Please see your supervisor or teacher for the right password"),
                                  kivo::PromptButtons::Ok, kivo::PromptIcon::Critical,
                                  QStringLiteral("Six tries at password"));
            Navigation::endProgram(false);
        }
        return;
    }
    // Reached only when the check for the current mode has passed.
    Navigation::show(QString::fromLatin1(AssessmentTests::kTestsMenu));
}

void LoginScreen::HotLabel1_Click()
{
    // Quitting goes back to the menu shell, unlike the endings after too many wrong answers, which
    // pass false.
    Navigation::endProgram(true);
}

bool LoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            HotLabel2_Click();
            // True marks the key as handled, so the password field does not get it as well;
            // everything else goes on to the base class.
            return true;
        }
    }
    return kivo::ScreenBase::eventFilter(watched, event);
}
