#include "assessment/core/SelfRegistrationScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "common/PersonCreation.h"
#include "common/people/UserId.h"
#include "common/pickers/DobPicker.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int kBarStepTwips = 864; // five steps fill the 4320-twip track
constexpr quint32 kLightGrey = 0x00E0E0E0;
// People.Surname and People.Forename hold up to 50 characters.
constexpr int kNameLength = 50;

using kivo::ScreenParts::list;
using kivo::ScreenParts::shape;
using kivo::ScreenParts::textBox;

} // namespace

SelfRegistrationScreen::SelfRegistrationScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    setCursor(Qt::ArrowCursor);
    QWidget *frame = makeFrame(0x00FFFFFF, 12000, 9000);

    AssessmentLook::logo(frame, "Image1", 120, 120);

    auto *frame2 = new QGroupBox(QStringLiteral("Please enter your details here"), frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(1440, 1680, 9015, 4095));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 12));
    AssessmentLook::frameLook(frame2, kLightGrey);

    QLabel *label2 = AssessmentLook::label(frame2, "Label2", QStringLiteral("Surname:"), 480, 720, 1200, 360);
    QLabel *label3 = AssessmentLook::label(frame2, "Label3", QStringLiteral("Forename(s):"), 120, 1440, 1560, 360);
    QLabel *label8 = AssessmentLook::label(frame2, "Label8", QStringLiteral("Date of birth:"), 120, 2280, 1680, 360);
    // The toolkit's drop-down button is wider than the lists were designed for: the year list gets
    // 300 twips more so that a whole year shows, and the gender label and list move right by as much.
    QLabel *label1 = AssessmentLook::label(frame2, "Label1", QStringLiteral("Gender:"), 5460, 2280, 900, 360);
    for (QLabel *l : {label2, label3, label8, label1})
        AssessmentLook::style(l, QStringLiteral("Verdana"), 9.75, 0x00000000);

    m_text3 = textBox(frame2, "Text3", 1680, 720, 5955, 360);
    m_text4 = textBox(frame2, "Text4", 1680, 1440, 5955, 360);
    m_text3->setMaxLength(kNameLength);
    m_text4->setMaxLength(kNameLength);
    m_combo2 = list(frame2, "Combo2", 1800, 2280, 735);
    m_combo3 = list(frame2, "Combo3", 2520, 2280, 1575);
    m_combo4 = list(frame2, "Combo4", 4080, 2280, 975 + 300);
    m_combo5 = list(frame2, "Combo5", 6360 + 300, 2280, 1215);

    m_cancel = AssessmentLook::button(frame2, "HotLabel1", QStringLiteral("Cancel"), 240, 3120, 150,
                                      QStringLiteral("Pictures/Buttons/48/cancel.png"), kLightGrey);
    m_save = AssessmentLook::button(frame2, "HotLabel2", QStringLiteral("Save"), 7320, 3120, 150,
                                    QStringLiteral("Pictures/Buttons/48/save.png"), kLightGrey);

    m_shape1 = shape(frame, "Shape1", 3720, 6120, 4320, 255, 0x00C0FFFF);
    m_shape2 = shape(frame, "Shape2", 3720, 6120, 15, 255, 0x000000FF);

    makeHintLine(120, 8160, 11775, 690, QStringLiteral("Label5"));

    // The hidden gender and date-of-birth texts lie outside the visible area.
    m_text5 = textBox(frame, "Text5", -3000, -3000, 600, 285);
    m_text2 = textBox(frame, "Text2", -3000, -3000, 1200, 285);
    m_text5->hide();
    m_text2->hide();

    m_picker = new DobPicker(m_combo2, m_combo3, m_combo4, m_combo5, m_text5, this);

    m_text3->setEnabled(false);
    m_text4->setEnabled(false);

    const QString genderHint =
        QStringLiteral("Enter your gender as a single character M (for male) or F (for female)");
    setHint(m_cancel, QStringLiteral(" Cancel and leave this screen without adding a new name."));
    setHint(m_save, QStringLiteral(" Save the information you have entered"));
    setHint(label1, genderHint);
    setHint(m_text5, genderHint);
    setHint(label2, QStringLiteral("Enter your last name(s) in the upper box"));
    setHint(m_text3, QStringLiteral("Enter your last name(s) in the upper box"));
    setHint(label3, QStringLiteral("Enter your first name(s) in the second box down"));
    setHint(m_text4, QStringLiteral("Enter your first name(s) in the second box down"));
    setHint(label8, QStringLiteral("Create your date of birth using the three drop down lists"));

    m_text3->installEventFilter(this);
    m_text4->installEventFilter(this);

    connect(m_cancel, &HotLabel::Click, this, &SelfRegistrationScreen::HotLabel1_Click);
    connect(m_save, &HotLabel::Click, this, &SelfRegistrationScreen::HotLabel2_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &SelfRegistrationScreen::Timer1_Timer);
    m_timer1->start();
}

bool SelfRegistrationScreen::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entering a name box selects its whole text, after Qt's own handling of the focus.
        if (watched == m_text3 || watched == m_text4) {
            auto *box = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_text3) {
                m_text4->setFocus();
                return true;
            }
            if (watched == m_text4) {
                m_combo2->setFocus();
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return kivo::ScreenBase::eventFilter(watched, event);
}

void SelfRegistrationScreen::Timer1_Timer()
{
    if (!m_timer1->isActive())
        return; // once, a second after the screen has opened
    m_timer1->stop();
    setCursor(Qt::WaitCursor);
    CreateNewTestPerson();
    Hide_ProgBar();
    setCursor(Qt::ArrowCursor);
    m_save->setEnabled(true);
    m_picker->Populate_Date_List(31, 1);
    m_picker->Populate_Months_List();
    m_picker->Populate_Year_List();
}

void SelfRegistrationScreen::CreateNewTestPerson()
{
    for (QLineEdit *box : {m_text3, m_text4, m_text5}) {
        box->setEnabled(true);
        box->clear();
    }
    m_text3->setFocus();
    m_cancel->setEnabled(true);
    m_save->setEnabled(true);
    m_picker->Set_Sex_Combo();
}

void SelfRegistrationScreen::trimNames()
{
    m_text3->setText(m_text3->text().trimmed());
    m_text4->setText(m_text4->text().trimmed());
}

bool SelfRegistrationScreen::Invalid_Name_Entered()
{
    trimNames();
    if (m_text3->text().isEmpty() || m_text4->text().isEmpty() || m_text5->text().isEmpty()) {
        kivo::Prompt::message(QStringLiteral("All fields should be completed."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Personal details incomplete"));
        m_text3->setFocus();
        return true;
    }
    return false;
}

void SelfRegistrationScreen::HotLabel2_Click()
{
    if (Invalid_Name_Entered())
        return;
    trimNames();
    m_text2->setText(m_picker->dateOfBirthText());
    if (kivo::Prompt::message(QStringLiteral("Do you wish to save these details ?"), kivo::PromptButtons::YesNo,
                              kivo::PromptIcon::Question, QStringLiteral("Saving"))
        != kivo::PromptAnswer::Yes)
        return;

    Show_ProgBar();
    QString studentCode;
    if (!Create_And_Save_New_Student(&studentCode))
        return; // nothing stored: the entries stay for another try

    AssessmentState &state = assessmentState();
    state.CurrentStudent.StudentCode = studentCode;
    state.CurrentStudent.DOB = m_text2->text();
    state.CurrentStudent.Surname = m_text3->text();
    state.CurrentStudent.Forename = m_text4->text();
    state.registeredCount = state.registeredCount.value_or(0) + 1;
    AssessmentNavigation::show(QStringLiteral("Form42"));
}

bool SelfRegistrationScreen::Create_And_Save_New_Student(QString *studentCode)
{
    kivo::NewPerson person;
    person.Surname = m_text3->text(); // stored as typed, trimmed only
    person.Forename = m_text4->text();
    person.Sex = m_text5->text();
    person.DOB = m_text2->text();
    try {
        kivo::Connection connection;
        connection.open(assessmentState().dataConnectionString);
        // A code already in use is drawn again, so two people never share their results' rows.
        person.StudentCode = Create_Unique_ID(person.Surname, person.Forename, [&connection](const QString &code) {
            return kivo::studentCodeInUse(connection, code);
        });
        kivo::createPersonWithResultRows(connection, person, [this](int step) { WaitProgressBar(step); });
    } catch (const kivo::DbError &error) {
        Hide_ProgBar();
        kivo::Prompt::message(QStringLiteral("Your details were not saved:\n%1\n\nThe entries have been kept so that "
                                             "you can try again.")
                                  .arg(QString::fromUtf8(error.what())),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Saving"));
        return false;
    }
    *studentCode = person.StudentCode;
    return true;
}

void SelfRegistrationScreen::Show_ProgBar()
{
    m_shape1->show();
    m_shape2->show();
}

void SelfRegistrationScreen::Hide_ProgBar()
{
    m_shape1->hide();
    m_shape2->hide();
}

void SelfRegistrationScreen::WaitProgressBar(int steps)
{
    m_shape2->resize(kivo::twipsToPixels(kBarStepTwips * steps), m_shape2->height());
    m_shape2->repaint();
    if (steps == 7)
        Hide_ProgBar();
}

void SelfRegistrationScreen::HotLabel1_Click()
{
    AssessmentNavigation::show(QStringLiteral("Form77"));
}
