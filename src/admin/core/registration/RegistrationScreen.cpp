#include "admin/core/registration/RegistrationScreen.h"

#include "admin/core/AdminLook.h"
#include "admin/core/AdminNavigation.h"
#include "admin/core/AdminState.h"
#include "common/PersonCreation.h"
#include "common/people/NameTidying.h"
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

constexpr int kBarStepTwips = 864; // five steps fill the 4320-twip frame
constexpr quint32 kDarkBlue = 0x00C00000;

using kivo::ScreenParts::list;
using kivo::ScreenParts::shape;
using kivo::ScreenParts::textBox;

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
    setCursor(Qt::ArrowCursor);
    QWidget *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(frame, "Image1");

    auto *frame2 = new QGroupBox(QStringLiteral("Register a new individual"), frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(3175, 3120, 9015, 4095));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 12));
    AdminLook::frameLook(frame2, 0x00E0E0E0);

    QLabel *label2 = AdminLook::label(frame2, "Label2", QStringLiteral("Surname:"), 480, 720, 1200, 360);
    QLabel *label3 = AdminLook::label(frame2, "Label3", QStringLiteral("Forename(s):"), 120, 1440, 1560, 360);
    QLabel *label8 = AdminLook::label(frame2, "Label8", QStringLiteral("Date of birth:"), 120, 2280, 1560, 360);
    // The toolkit's drop-down button is wider than the lists were designed for: the year list gets
    // 300 twips more so that a whole year shows, and the gender label moves right by as much.
    QLabel *label1 = AdminLook::label(frame2, "Label1", QStringLiteral("Gender:"), 5460, 2280, 900, 360);
    for (QLabel *l : {label2, label3, label8, label1})
        AdminLook::style(l, QStringLiteral("Verdana"), 9.75, 0x00000000);

    m_text3 = textBox(frame2, "Text3", 1680, 720, 5955, 360);
    m_text4 = textBox(frame2, "Text4", 1680, 1440, 5955, 360);
    m_text3->setMaxLength(50);
    m_text4->setMaxLength(50);
    m_combo2 = list(frame2, "Combo2", 1680, 2280, 735);
    m_combo3 = list(frame2, "Combo3", 1680 + 735, 2280, 1575);
    m_combo4 = list(frame2, "Combo4", 1680 + 735 + 1575, 2280, 975 + 300);
    m_combo5 = list(frame2, "Combo5", 6360, 2280, 1455);

    m_save = AdminLook::button(frame2, "HotLabel2", QStringLiteral("Save"), 7320, 3120, 12, 150,
                               QStringLiteral("Pictures/Buttons/48/save.png"));
    m_save->setBackColor(0x00E0E0E0);

    m_shape1 = shape(frame, "Shape1", 5520, 7680, 4320, 255, 0x00FFFFFF);
    m_shape2 = shape(frame, "Shape2", 5520, 7680, 15, 255, 0x000000FF);

    counterLabel(frame, "Label7", QStringLiteral("Registered this session:"), 240, 9360, true);
    m_label10 = counterLabel(frame, "Label10", QString(), 3120, 9360, false);
    counterLabel(frame, "Label12", QStringLiteral("Total number registered:"), 240, 9720, true);
    m_label13 = counterLabel(frame, "Label13", QString(), 3120, 9720, false);
    counterLabel(frame, "Label9", QStringLiteral("Last person registered:"), 240, 10080, true);
    m_label11 = counterLabel(frame, "Label11", QString(), 3120, 10080, false);
    m_label11->resize(kivo::twipsSize(9000, 285));

    makeHintLine(240, 10440, 13095, 690, QStringLiteral("Label5"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));

    // The hidden gender and date-of-birth texts lie outside the visible area.
    m_text5 = textBox(frame, "Text5", -3000, -3000, 600, 285);
    m_text2 = textBox(frame, "Text2", -3000, -3000, 1200, 285);
    m_text5->hide();
    m_text2->hide();

    m_picker = new DobPicker(m_combo2, m_combo3, m_combo4, m_combo5, m_text5, this);

    m_text3->setEnabled(false);
    m_text4->setEnabled(false);
    m_text5->setEnabled(false);

    setHint(m_menu, QStringLiteral("Return to the Main Menu."));
    setHint(m_save, QStringLiteral("Save the information you have entered. After saving the entry boxes will be "
                                   "cleared and you may either add another individual or exit."));
    setHint(label2, QStringLiteral("Enter your last name(s) in the upper box"));
    setHint(m_text3, QStringLiteral("Enter your last name(s) in the upper box"));
    setHint(label3, QStringLiteral("Enter your first name(s) in the second box down"));
    setHint(m_text4, QStringLiteral("Enter your first name(s) in the second box down"));
    setHint(label8, QStringLiteral("Create your date of birth using the three drop down lists"));
    setHint(label1, QStringLiteral("Enter your gender (male or female)"));

    m_text3->installEventFilter(this);
    m_text4->installEventFilter(this);

    connect(m_menu, &HotLabel::Click, this, &RegistrationScreen::HotLabel1_Click);
    connect(m_save, &HotLabel::Click, this, &RegistrationScreen::HotLabel2_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &RegistrationScreen::Timer1_Timer);
    m_timer1->start();
}

bool RegistrationScreen::eventFilter(QObject *watched, QEvent *event)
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

void RegistrationScreen::Timer1_Timer()
{
    m_timer1->stop();
    m_sessionCount = 0;
    m_label10->setText(QStringLiteral("0"));
    m_label11->clear();
    m_label13->setText(QString::number(adminState().personCount.value_or(0)));
    Clear_For_New_Student();
    Hide_ProgBar();
    m_text3->setFocus();
}

void RegistrationScreen::Clear_For_New_Student()
{
    CreateNewTestPerson();
    m_picker->Populate_Date_List(31, 1);
    m_picker->Populate_Months_List();
    m_picker->Populate_Year_List();
}

void RegistrationScreen::CreateNewTestPerson()
{
    m_newPerson = true;
    for (QLineEdit *box : {m_text3, m_text4, m_text5}) {
        box->setEnabled(true);
        box->clear();
    }
    m_save->setEnabled(true);
    m_menu->setEnabled(true);
    m_picker->Set_Sex_Combo();
}

bool RegistrationScreen::Invalid_Name_Entered()
{
    // Names are taken as typed: a name of blanks counts as given.
    if (m_text3->text().isEmpty() || m_text4->text().isEmpty() || m_text5->text().isEmpty()) {
        kivo::Prompt::message(QStringLiteral("All fields should be completed."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Personal details incomplete"));
        if (!m_text3->text().isEmpty() && !m_text4->text().isEmpty())
            m_text3->setFocus();
        return true;
    }
    return false;
}

void RegistrationScreen::HotLabel2_Click()
{
    if (Invalid_Name_Entered())
        return;
    m_text2->setText(m_picker->dateOfBirthText());
    if (kivo::Prompt::message(QStringLiteral("Do you wish to save these details ?"), kivo::PromptButtons::YesNo,
                              kivo::PromptIcon::Question, QStringLiteral("Saving"))
        != kivo::PromptAnswer::Yes)
        return;

    if (m_newPerson) {
        Show_ProgBar();
        if (!Create_And_Save_New_Student())
            return; // the entries stay for another try; nothing was counted
        m_newPerson = false;
    }
    WaitProgressBar(5);

    AdminState &state = adminState();
    state.personCount = state.personCount.value_or(0) + 1;
    ++m_sessionCount;
    m_label10->setText(QString::number(m_sessionCount));
    m_label11->setText(m_text4->text() + u' ' + m_text3->text());
    m_label13->setText(QString::number(*state.personCount));
    Clear_For_New_Student();
    m_text3->setFocus();
}

bool RegistrationScreen::Create_And_Save_New_Student()
{
    kivo::NewPerson person;
    person.Surname = Tidy_Hyphen(m_text3->text());
    person.Forename = m_text4->text();
    person.Sex = m_text5->text();
    person.DOB = m_text2->text();
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        // The User ID comes from the names as typed; a code already in use is drawn again.
        person.StudentCode = Create_Unique_ID(m_text3->text(), m_text4->text(), [&connection](const QString &code) {
            return kivo::studentCodeInUse(connection, code);
        });
        kivo::createPersonWithResultRows(connection, person, [this](int step) { WaitProgressBar(step); });
    } catch (const kivo::DbError &error) {
        Hide_ProgBar();
        kivo::Prompt::message(QStringLiteral("The details of %1 %2 were not saved:\n%3\n\nThe entries have been kept "
                                             "so that you can try again.")
                                  .arg(person.Forename, m_text3->text(), QString::fromUtf8(error.what())),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Saving"));
        return false;
    }
    return true;
}

void RegistrationScreen::Show_ProgBar()
{
    m_shape1->show();
    m_shape2->show();
}

void RegistrationScreen::Hide_ProgBar()
{
    m_shape1->hide();
    m_shape2->hide();
}

void RegistrationScreen::WaitProgressBar(int steps)
{
    m_shape2->resize(kivo::twipsToPixels(kBarStepTwips * steps), m_shape2->height());
    m_shape2->repaint();
    if (steps == 7)
        Hide_ProgBar();
}

void RegistrationScreen::HotLabel1_Click()
{
    AdminNavigation::show(QStringLiteral("frmMenu"));
}
