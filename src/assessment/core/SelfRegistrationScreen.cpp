/*
 * Takes a new person's details, stores them and makes that person the current test taker.
 * RegistrationEntries holds the input boxes, the progress bar and the actual saving; this class
 * decides the order of the steps. A second after construction Timer1_Timer clears the entries and
 * fills the date lists. Save then checks, asks for confirmation and stores, and only after that
 * writes to the shared assessmentState() and moves on to Form42, while Cancel goes back to Form77.
 */
#include "assessment/core/SelfRegistrationScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "common/PersonCreation.h"
#include "common/registration/RegistrationEntries.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// Given to the group box and to both buttons inside it, so change them together.
constexpr quint32 kLightGrey = 0x00E0E0E0;

} // namespace

SelfRegistrationScreen::SelfRegistrationScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    setCursor(Qt::ArrowCursor);
    QWidget *frame = makeFrame(0x00FFFFFF, 12000, 9000);

    AssessmentLook::logo(frame, "Image1", 120, 120);

    auto *frame2 = new QGroupBox(QStringLiteral("Please enter your details here"), frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(1440, 1680, 9015, 4095));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 12));
    AssessmentLook::frameLook(frame2, kLightGrey);

    m_entries = new RegistrationEntries(this, frame2, frame,
                                        {1800, 2520, 4080, 6360 + 300, 1215, 1680, 3720, 6120, 0x00C0FFFF});

    // Both buttons are placed inside frame2, so their positions count from the group box and not
    // from the page: Save at 7320 lies 1440 + 7320 = 8760 twips from the left of the frame.
    m_cancel = AssessmentLook::button(frame2, "HotLabel1", QStringLiteral("Cancel"), 240, 3120, 150,
                                      QStringLiteral("Pictures/Buttons/48/cancel.png"), kLightGrey);
    m_save = AssessmentLook::button(frame2, "HotLabel2", QStringLiteral("Save"), 7320, 3120, 150,
                                    QStringLiteral("Pictures/Buttons/48/save.png"), kLightGrey);

    makeHintLine(120, 8160, 11775, 690, QStringLiteral("Label5"));

    // One text for two widgets, so the label and the box beside it give the same hint.
    const QString genderHint =
        QStringLiteral("Enter your gender as a single character M (for male) or F (for female)");
    setHint(m_cancel, QStringLiteral(" Cancel and leave this screen without adding a new name."));
    setHint(m_save, QStringLiteral(" Save the information you have entered"));
    setHint(m_entries->genderLabel(), genderHint);
    setHint(m_entries->genderText(), genderHint);

    connect(m_cancel, &HotLabel::Click, this, &SelfRegistrationScreen::HotLabel1_Click);
    connect(m_save, &HotLabel::Click, this, &SelfRegistrationScreen::HotLabel2_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &SelfRegistrationScreen::Timer1_Timer);
    m_timer1->start();
}

void SelfRegistrationScreen::Timer1_Timer()
{
    if (!m_timer1->isActive())
        return; // once, a second after the screen has opened
    // The timer repeats by default. Left running, it would come back every second and clear
    // whatever had been typed so far.
    m_timer1->stop();
    setCursor(Qt::WaitCursor);
    CreateNewTestPerson();
    Hide_ProgBar();
    setCursor(Qt::ArrowCursor);
    m_save->setEnabled(true);
    m_entries->populateDateLists();
}

void SelfRegistrationScreen::CreateNewTestPerson()
{
    m_entries->clearForNewPerson();
    m_entries->surname()->setFocus();
    m_cancel->setEnabled(true);
    m_save->setEnabled(true);
}

// Writes the trimmed text back into the boxes, so every later reader gets it: " Smith " is
// checked, stored and shown as "Smith". Blanks inside a name are kept.
void SelfRegistrationScreen::trimNames()
{
    m_entries->surname()->setText(m_entries->surname()->text().trimmed());
    m_entries->forename()->setText(m_entries->forename()->text().trimmed());
}

// True means the entries were refused. Trimming has to come first, so that a name made only of
// blanks is already empty when detailsMissing looks at it.
bool SelfRegistrationScreen::Invalid_Name_Entered()
{
    trimNames();
    if (m_entries->detailsMissing()) {
        RegistrationEntries::warnIncomplete();
        m_entries->surname()->setFocus();
        return true;
    }
    return false;
}

// Each step can end the save early: incomplete details, a confirmation that isn't given, or a
// failed store. In all three cases the screen stays open and the shared state is untouched.
void SelfRegistrationScreen::HotLabel2_Click()
{
    if (Invalid_Name_Entered())
        return;
    if (!m_entries->confirmSave())
        return;

    Show_ProgBar();
    QString studentCode;
    if (!Create_And_Save_New_Student(&studentCode))
        return; // nothing stored: the entries stay for another try

    // The tests menu finds the People row by this StudentCode, so it must be set before Form42 is
    // shown.
    AssessmentState &state = assessmentState();
    state.CurrentStudent.StudentCode = studentCode;
    state.CurrentStudent.DOB = m_entries->dobText()->text();
    state.CurrentStudent.Surname = m_entries->surname()->text();
    state.CurrentStudent.Forename = m_entries->forename()->text();
    // Keeps the count in step without another query: 12 becomes 13, and with no count taken yet it
    // becomes 1. The module menu's next successful count replaces it.
    state.registeredCount = state.registeredCount.value_or(0) + 1;
    Navigation::show(QStringLiteral("Form42"));
}

// studentCode is written only on success; on false the caller's string is as it was.
bool SelfRegistrationScreen::Create_And_Save_New_Student(QString *studentCode)
{
    kivo::NewPerson person;
    person.Surname = m_entries->surname()->text(); // stored as typed, trimmed only
    person.Forename = m_entries->forename()->text();
    person.Sex = m_entries->genderText()->text();
    person.DOB = m_entries->dobText()->text();
    // Not saved (Ignore in the database box): the entries stay for another try.
    const std::optional<QString> code = m_entries->save(assessmentState().dataConnectionString, person);
    if (code)
        *studentCode = *code;
    return code.has_value();
}

// The bar belongs to m_entries; this method and the next two only pass the call on and keep no
// state here.
void SelfRegistrationScreen::Show_ProgBar()
{
    m_entries->showBar();
}

void SelfRegistrationScreen::Hide_ProgBar()
{
    m_entries->hideBar();
}

void SelfRegistrationScreen::WaitProgressBar(int steps)
{
    m_entries->barStep(steps);
}

// Leaves at once, without asking, and changes nothing in the shared state, so an earlier current
// test taker remains set.
void SelfRegistrationScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("Form77"));
}
