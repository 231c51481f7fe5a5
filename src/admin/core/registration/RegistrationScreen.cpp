/*
 * Registers one individual after another: the entries are checked, confirmed, saved and counted,
 * then cleared for the next person. RegistrationEntries holds the entry boxes, the checks, the
 * progress bar and the saving, while this class decides the order and keeps the counters. The
 * total lives in adminState() and is shared with the rest of the program; the session count
 * belongs to the screen. The counters and entries get their starting values from a timer that
 * fires once, not from the constructor.
 */
#include "admin/core/registration/RegistrationScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "common/PersonCreation.h"
#include "common/people/NameTidying.h"
#include "common/registration/RegistrationEntries.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr quint32 kDarkBlue = 0x00C00000;

QLabel *counterLabel(QWidget *parent, const char *name, const QString &text, int left, int top, bool caption)
{
    QLabel *l = AdminLook::label(parent, name, text, left, top, 2800, 285);
    AdminLook::style(l, QStringLiteral("Verdana"), 8.25, caption ? kDarkBlue : 0x00000000, true);
    return l;
}

} // namespace

RegistrationScreen::RegistrationScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    kivo::keepOffTaskBar(this);
    setCursor(Qt::ArrowCursor);
    QWidget *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(frame, "Image1");

    auto *frame2 = new QGroupBox(QStringLiteral("Register a new individual"), frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(3175, 3120, 9015, 4095));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 12));
    AdminLook::frameLook(frame2, 0x00E0E0E0);

    // The second and third numbers are running sums, 2415 and 3990, so a change to the first has
    // to be made in all three.
    m_entries = new RegistrationEntries(this, frame2, frame,
                                        {1680, 1680 + 735, 1680 + 735 + 1575, 6360, 1455, 1560, 5520, 7680, 0x00FFFFFF});
    setHint(m_entries->genderLabel(), QStringLiteral("Enter your gender (male or female)"));

    m_save = AdminLook::button(frame2, "HotLabel2", QStringLiteral("Save"), 7320, 3120, 12, 150,
                               QStringLiteral("Pictures/Buttons/48/save.png"));
    m_save->setBackColor(0x00E0E0E0);

    counterLabel(frame, "Label7", QStringLiteral("Registered this session:"), 240, 9360, true);
    m_label10 = counterLabel(frame, "Label10", QString(), 3120, 9360, false);
    counterLabel(frame, "Label12", QStringLiteral("Total number registered:"), 240, 9720, true);
    m_label13 = counterLabel(frame, "Label13", QString(), 3120, 9720, false);
    counterLabel(frame, "Label9", QStringLiteral("Last person registered:"), 240, 10080, true);
    m_label11 = counterLabel(frame, "Label11", QString(), 3120, 10080, false);
    // counterLabel makes each label 2800 twips wide; this one shows a full name and gets more
    // room.
    m_label11->resize(kivo::twipsSize(9000, 285));

    makeHintLine(240, 10440, 13095, 690, QStringLiteral("Label5"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));

    setHint(m_menu, QStringLiteral("Return to the Main Menu."));
    setHint(m_save, QStringLiteral("Save the information you have entered. After saving the entry boxes will be "
                                   "cleared and you may either add another individual or exit."));
    connect(m_menu, &HotLabel::Click, this, &RegistrationScreen::HotLabel1_Click);
    connect(m_save, &HotLabel::Click, this, &RegistrationScreen::HotLabel2_Click);

    // Fires one second after construction. Until then the three value labels are blank.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &RegistrationScreen::Timer1_Timer);
    m_timer1->start();
}

void RegistrationScreen::Timer1_Timer()
{
    // A QTimer repeats until stopped. Without this the counters would be reset and the entries
    // cleared every second, while somebody is typing.
    m_timer1->stop();
    m_sessionCount = 0;
    m_label10->setText(QStringLiteral("0"));
    m_label11->clear();
    // The count is optional; when it is not set, 0 is shown.
    m_label13->setText(QString::number(adminState().personCount.value_or(0)));
    Clear_For_New_Student();
    Hide_ProgBar();
    m_entries->surname()->setFocus();
}

// Used both at the start and after each save, so every person begins from the same state. The date
// lists are filled after the entries have been cleared.
void RegistrationScreen::Clear_For_New_Student()
{
    CreateNewTestPerson();
    m_entries->populateDateLists();
}

void RegistrationScreen::CreateNewTestPerson()
{
    // Marks the entries as not yet saved, which is what lets HotLabel2_Click store them.
    m_newPerson = true;
    m_entries->clearForNewPerson();
    m_save->setEnabled(true);
    m_menu->setEnabled(true);
}

// True means that saving must stop; the user has then already been told, so the caller shows
// nothing more.
bool RegistrationScreen::Invalid_Name_Entered()
{
    if (m_entries->detailsMissing()) {
        RegistrationEntries::warnIncomplete();
        QLineEdit *surname = m_entries->surname();
        if (!surname->text().trimmed().isEmpty() && !m_entries->forename()->text().trimmed().isEmpty())
            surname->setFocus();
        return true;
    }
    return false;
}

// Each early return comes before the counting, so a refused, unconfirmed or failed save leaves the
// counters and the entries alone.
void RegistrationScreen::HotLabel2_Click()
{
    if (Invalid_Name_Entered())
        return;
    if (!m_entries->confirmSave())
        return;

    if (m_newPerson) {
        Show_ProgBar();
        if (!Create_And_Save_New_Student())
            return; // the entries stay for another try; nothing was counted
        // From here the person is stored. Clear_For_New_Student sets the flag again for the next
        // one.
        m_newPerson = false;
    }
    WaitProgressBar(5);

    AdminState &state = adminState();
    // An unset total counts as 0, so the first save gives 1, and 41 becomes 42. The value is
    // surely set afterwards, which is why it can be dereferenced below.
    state.personCount = state.personCount.value_or(0) + 1;
    ++m_sessionCount;
    m_label10->setText(QString::number(m_sessionCount));
    // Has to be read before Clear_For_New_Student, which clears the boxes.
    m_label11->setText(m_entries->forename()->text() + u' ' + m_entries->surname()->text());
    m_label13->setText(QString::number(*state.personCount));
    Clear_For_New_Student();
    m_entries->surname()->setFocus();
}

// Gathers the entries into one record and hands it over for saving. Only the surname passes
// through Tidy_Hyphen here; the other fields go in as the boxes hold them.
bool RegistrationScreen::Create_And_Save_New_Student()
{
    kivo::NewPerson person;
    person.Surname = Tidy_Hyphen(m_entries->surname()->text());
    person.Forename = m_entries->forename()->text();
    person.Sex = m_entries->genderText()->text();
    person.DOB = m_entries->dobText()->text();
    // Not saved (Ignore in the database box): the entries stay for another try.
    return m_entries->save(adminState().dataConnectionString, person).has_value();
}

void RegistrationScreen::Show_ProgBar()
{
    m_entries->showBar();
}

void RegistrationScreen::Hide_ProgBar()
{
    m_entries->hideBar();
}

void RegistrationScreen::WaitProgressBar(int steps)
{
    m_entries->barStep(steps);
}

void RegistrationScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}
