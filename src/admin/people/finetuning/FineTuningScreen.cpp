/*
 * Lets an administrator pick a person, correct the personal details and mark completed tests for
 * retaking. A one-shot timer loads People into the shared StudentList, whose entries count from 1,
 * and m_current is the entry on view, or 0 while there is none. Choosing a person fills the fields
 * and balls from that entry. The details and the retest panel each have their own edit, undo and
 * save: after a details save the list is read again from the database, while retest flags are
 * changed in the entry itself once the update has succeeded.
 */
#include "admin/people/finetuning/FineTuningScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "common/sounds/Sounds.h"
#include "admin/core/StudentList.h"
#include "admin/people/finetuning/FineTuning.h"
#include "common/AdoHelpers.h"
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
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

namespace {

constexpr int kBallPixels = 22;

// The three ball pictures: a grey ring, a red ball, a green disc.
QPixmap ballPicture(FineTuningScreen::RetestValue look)
{
    QPixmap pixmap(kBallPixels, kBallPixels);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle is inset by 2 pixels on each side, 18 of the 22 across, so that the 2 pixel pen
    // of the grey ring is not cut off at the edge.
    const QRectF r(2, 2, kBallPixels - 4, kBallPixels - 4);
    switch (look) {
    case FineTuningScreen::NotAttempted:
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.setBrush(Qt::NoBrush);
        break;
    case FineTuningScreen::Completed: {
        // The gradient starts at (8, 8), up and left of the centre (11, 11), which puts the
        // highlight there and makes the ball look round. The braces give g a scope of its own,
        // without which the later case label could not jump past its initialisation.
        QRadialGradient g(r.center() - QPointF(3, 3), r.width() / 2);
        g.setColorAt(0, QColor(255, 160, 160));
        g.setColorAt(1, QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        break;
    }
    case FineTuningScreen::MarkedForRetest:
        p.setPen(QPen(QColor(0, 100, 0), 1));
        p.setBrush(QColor(0, 190, 0));
        break;
    }
    p.drawEllipse(r);
    return pixmap;
}

QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width)
{
    return kivo::ScreenParts::textBox(parent, name, left, top, width, 360, kivo::ScreenParts::EntryLook::Plain);
}

QComboBox *list(QWidget *parent, const char *name, int left, int top, int width)
{
    return kivo::ScreenParts::list(parent, name, left, top, width, kivo::ScreenParts::EntryLook::Plain);
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    QLabel *l = AdminLook::label(parent, name, text, left, top, width, 360);
    AdminLook::style(l, QStringLiteral("Verdana"), 9.75, 0x00000000);
    return l;
}

HotLabel *command(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    HotLabel *h = AdminLook::button(parent, name, text, left, top, 9.75, 60, QString());
    h->setBackColor(0x00E0E0E0);
    return h;
}

QGroupBox *groupFrame(QWidget *parent, const char *name, const QString &title, int left, int top, int width,
                      int height)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kivo::twipsRect(left, top, width, height));
    box->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75, true));
    AdminLook::frameLook(box, 0x00E0E0E0);
    return box;
}

int flagValue(const QVariant &v)
{
    // NULL in a flag column counts as not done.
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

FineTuningScreen::FineTuningScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    setCursor(Qt::ArrowCursor);
    // Positions are in twips, 15 to a pixel at 96 dpi, so this frame is 1024 by 768 pixels.
    QWidget *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AdminLook::banner(frame, "Image2");

    QLabel *title = AdminLook::label(frame, "Label1",
                                     QStringLiteral("Fine Tuning an individual's personal and assessment details"),
                                     240, 2160, 14000, 480);
    AdminLook::style(title, QStringLiteral("Verdana"), 14.25, 0x00C00000, true);
    caption(frame, "Label2", QStringLiteral("Select individual"), 240, 2760, 2400);
    m_combo1 = list(frame, "Combo1", 2640, 2760, 6000);

    auto *frame3 = groupFrame(frame, "Frame3", QStringLiteral("Personal details"), 240, 3360, 8400, 4320);
    QLabel *lblId = caption(frame3, "Label3", QStringLiteral("User ID:"), 240, 480, 1680);
    QLabel *lblSurname = caption(frame3, "Label4", QStringLiteral("Surname:"), 240, 1080, 1680);
    QLabel *lblForename = caption(frame3, "Label6", QStringLiteral("Forename(s):"), 240, 1680, 1680);
    QLabel *lblDob = caption(frame3, "Label7", QStringLiteral("Date of birth:"), 240, 2280, 1680);
    QLabel *lblGender = caption(frame3, "Label8", QStringLiteral("Gender:"), 240, 2880, 1680);
    m_text1 = textBox(frame3, "Text1", 1920, 480, 3000);
    m_text1->setMaxLength(15);
    m_text1->setReadOnly(true);
    m_text3 = textBox(frame3, "Text3", 1920, 1080, 6000);
    m_text4 = textBox(frame3, "Text4", 1920, 1680, 6000);
    m_text3->setMaxLength(50);
    m_text4->setMaxLength(50);
    kivo::ScreenParts::nameByLabel(m_text1, lblId);
    kivo::ScreenParts::nameByLabel(m_text3, lblSurname);
    kivo::ScreenParts::nameByLabel(m_text4, lblForename);
    m_combo2 = list(frame3, "Combo2", 1920, 2280, 900);
    m_combo3 = list(frame3, "Combo3", 2820, 2280, 1800);
    m_combo4 = list(frame3, "Combo4", 4620, 2280, 1300);
    m_combo5 = list(frame3, "Combo5", 1920, 2880, 1800);
    m_editDetails = command(frame3, "HotLabel4", QStringLiteral("Edit details"), 240, 3600);
    m_undoDetails = command(frame3, "HotLabel3", QStringLiteral("Undo changes"), 2880, 3600);
    m_saveDetails = command(frame3, "HotLabel2", QStringLiteral("Save changes"), 5640, 3600);

    m_frame4 = groupFrame(frame, "Frame4", QStringLiteral("Allow selective retesting"), 8880, 3360, 6240, 4320);
    // Ball and caption k belong to test k of retestColumns. Rows are 540 twips apart, so the last
    // one, k = 4, sits at 480 + 2160 = 2640. A plain QLabel has no click signal, so the event
    // filter catches the mouse instead.
    for (int k = 0; k < 5; ++k) {
        auto *ball = new QLabel(m_frame4);
        ball->setObjectName(QStringLiteral("Image1_%1").arg(k));
        ball->setGeometry(kivo::twipsRect(360, 480 + 540 * k, 360, 360));
        ball->installEventFilter(this);
        m_balls[size_t(k)] = ball;
        caption(m_frame4, qPrintable(QStringLiteral("Label9_%1").arg(k)), kivo::retestCaptions().at(k), 960,
                480 + 540 * k, 4800);
        setBall(k, NotAttempted);
    }
    m_editRetest = command(m_frame4, "HotLabel5", QStringLiteral("Edit details"), 240, 3600);
    m_undoRetest = command(m_frame4, "HotLabel6", QStringLiteral("Undo changes"), 2160, 3600);
    m_saveRetest = command(m_frame4, "HotLabel7", QStringLiteral("Save changes"), 4080, 3600);

    // The grey shape acts as a drop shadow, 120 twips to the right of and below Frame5. It has to
    // be created first, because Qt stacks later siblings on top.
    m_shape1 = new QFrame(frame);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setGeometry(kivo::twipsRect(9000, 7980, 6120, 1680));
    m_shape1->setAutoFillBackground(true);
    QPalette shadow = m_shape1->palette();
    shadow.setColor(QPalette::Window, kivo::oleColor(0x00808080));
    m_shape1->setPalette(shadow);
    m_frame5 = groupFrame(frame, "Frame5", QStringLiteral("Legend"), 8880, 7860, 6120, 1680);
    const QList<QPair<RetestValue, QString>> legend{{NotAttempted, QStringLiteral("Test not attempted")},
                                                    {Completed, QStringLiteral("Test completed")},
                                                    {MarkedForRetest, QStringLiteral("Allow retest")}};
    for (int i = 0; i < legend.size(); ++i) {
        auto *picture = new QLabel(m_frame5);
        picture->setObjectName(QStringLiteral("Image3_%1").arg(i));
        picture->setGeometry(kivo::twipsRect(360, 360 + 420 * i, 360, 360));
        picture->setPixmap(ballPicture(legend[i].first));
        QLabel *text = caption(m_frame5, qPrintable(QStringLiteral("Label10_%1").arg(i)), legend[i].second, 960,
                               360 + 420 * i, 4800);
        if (i == 0)
            m_notAttemptedCaption = text;
    }

    makeHintLine(240, 10440, 13095, 690, QStringLiteral("Label5"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));

    // Hidden from the user, this field holds the gender code that Save_Personal_Details writes.
    // The picker gets it together with the gender list, so it must exist before the picker is
    // built.
    m_text5 = textBox(frame, "Text5", -3000, -3000, 600);
    m_text5->hide();
    m_picker = new DobPicker(m_combo2, m_combo3, m_combo4, m_combo5, m_text5, this);
    m_picker->Set_Sex_Combo();

    setHint(frame3, QStringLiteral("You may alter a individual's personal details but not the unique User ID which "
                                   "was created by the KIVO Vavu program."));
    setHint(m_frame4,
            QStringLiteral("Assessments marked with a red ball can be repeated if necessary, but be aware that a retest "
                           "will cause the original assessment results in the database to be lost. It is strongly "
                           "recommended, therefore, that you either print out the original results or archive the "
                           "database before you retest. Click on the 'Edit details' button and on the red ball to "
                           "mark it as a green 'Retest' disc."));
    setHint(m_menu, QStringLiteral("Go back to the Main Admin Menu."));
    const QString editHint = QStringLiteral(
        "Select 'Edit details' to change something. Select 'Save changes' to submit these to the database.");
    setHint(m_editDetails, editHint);
    setHint(m_editRetest, editHint);
    setHint(lblGender, QStringLiteral("Enter the individual's gender by clicking on the appropriate tick box."));
    setHint(lblSurname, QStringLiteral("Enter the individual's last name(s) in the first box."));
    setHint(lblForename, QStringLiteral("Enter the individual's first name(s) in the second box."));
    setHint(lblId, QStringLiteral("This unique identifier cannot be changed as it is created and used by the program."));
    setHint(lblDob, QStringLiteral("Edit the date of birth using the three drop down lists"));
    setHint(m_text3, QStringLiteral("Enter your last name(s) in the upper box"));
    setHint(m_text4, QStringLiteral("Enter your first name(s) in the second box down"));

    for (QLineEdit *box : {m_text1, m_text3, m_text4})
        box->installEventFilter(this);

    connect(m_combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    // QComboBox emits activated only on a choice by the user, so filling or presetting the lists
    // from code leaves m_dobChosen alone.
    for (QComboBox *c : {m_combo2, m_combo3, m_combo4})
        connect(c, &QComboBox::activated, this, [this](int) { m_dobChosen = true; });
    connect(m_editDetails, &HotLabel::Click, this, &FineTuningScreen::Enable_Detail_Editing);
    // The lambdas read m_current at the moment of the click, so they act on the person then on
    // view. Before the list is loaded it is 0, which these handlers turn away.
    connect(m_undoDetails, &HotLabel::Click, this, [this] { Undo_Detail_Changes(m_current); });
    connect(m_saveDetails, &HotLabel::Click, this, [this] { Save_Personal_Details(m_current); });
    connect(m_editRetest, &HotLabel::Click, this, [this] { Begin_Retest_Edit(m_current); });
    connect(m_undoRetest, &HotLabel::Click, this, [this] { Undo_Retest_Changes(m_current); });
    connect(m_saveRetest, &HotLabel::Click, this, [this] { Save_Retest_Flags(m_current); });
    connect(m_menu, &HotLabel::Click, this, &FineTuningScreen::HotLabel1_Click);

    // Details start locked until Enable_Detail_Editing unlocks them. The retest Save button
    // doubles as the sign of an edit in progress, which Image1_Click checks.
    for (QWidget *w : std::initializer_list<QWidget *>{m_text3, m_text4, m_combo2, m_combo3, m_combo4, m_combo5})
        w->setEnabled(false);
    m_undoDetails->setEnabled(false);
    m_saveDetails->setEnabled(false);
    m_undoRetest->setEnabled(false);
    m_saveRetest->setEnabled(false);

    // The first load runs one second after this, so the constructor itself does not read the
    // database.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &FineTuningScreen::Timer1_Timer);
    m_timer1->start();
}

// Turns mouse releases on the balls into Image1_Click, selects the text of a field that gains
// focus, and lets Enter move from surname to forename to the first date list. Other events go to
// the base class.
bool FineTuningScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 5; ++k)
            if (watched == m_balls[size_t(k)]) {
                Image1_Click(k);
                return true;
            }
    }
    if (event->type() == QEvent::FocusIn && (watched == m_text1 || watched == m_text3 || watched == m_text4)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Selecting at once would be undone by the mouse press that gave the focus, because the
        // press then sets the cursor. The zero timer runs after it, and with box as context the
        // call is dropped if the field is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (event->type() == QEvent::KeyPress) {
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
    }
    return kivo::ScreenBase::eventFilter(watched, event);
}

void FineTuningScreen::Timer1_Timer()
{
    m_timer1->stop();
    Load_All_Students();
}

// Replaces the shared list with the rows of People, sorted by surname then forename, and shows the
// first person. It also runs after a details save, since a changed surname can move a person in
// the order; the view then goes back to the first entry.
void FineTuningScreen::Load_All_Students()
{
    StudentListData &people = StudentList();
    people.clear();
    kivo::AdoPair ado;
    ado.ado_Open(adminState().dataConnectionString, QStringLiteral("SELECT * FROM People ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES"),
                 QStringLiteral("Optimistic"));
    try {
        for (kivo::Recordset &rs = ado.rs(); !rs.eof(); rs.moveNext()) {
            StudentEntry e;
            e.StudentCode = rs.field(QStringLiteral("StudentCode")).toString();
            e.Surname = rs.field(QStringLiteral("Surname")).toString();
            e.Forename = rs.field(QStringLiteral("Forename")).toString();
            e.Sex = rs.field(QStringLiteral("Sex")).toString();
            e.DOB = rs.field(QStringLiteral("DOB")).toString();
            e.Reasoning = flagValue(rs.field(QStringLiteral("Reasoning")));
            e.VerbalIQ = flagValue(rs.field(QStringLiteral("VerbalIQ")));
            e.Reading = flagValue(rs.field(QStringLiteral("Reading")));
            e.Spelling = flagValue(rs.field(QStringLiteral("Spelling")));
            e.Memory = flagValue(rs.field(QStringLiteral("Memory")));
            people.append(e);
        }
    } catch (const kivo::DbError &) {
        // After an ignored error the rows read so far are listed.
    }
    ado.ado_Close();

    m_combo1->clear();
    // List entries count from 1 and combo rows from 0, so entry 1 is row 0. The code in brackets
    // tells apart people who share a surname.
    for (int i = 1; i <= people.count(); ++i)
        m_combo1->addItem(people.at(i).Surname + QStringLiteral(" (") + people.at(i).StudentCode + u')');
    if (people.count() >= 1) {
        // Setting the index from code does not emit activated, so the handler is called directly.
        m_combo1->setCurrentIndex(0);
        Combo1_Click();
    } else {
        m_current = 0;
        // The legend stays in view to carry the word that nobody has reports yet.
        m_notAttemptedCaption->setText(QStringLiteral("No reports are available as yet"));
        m_frame4->hide();
        m_frame5->show();
        m_shape1->show();
    }
}

// Makes the chosen row the current person and refreshes both panels, which also drops unsaved
// edits. The retest panel and legend are shown only if at least one test is done, since otherwise
// there is nothing to release.
void FineTuningScreen::Combo1_Click()
{
    if (m_combo1->currentIndex() < 0)
        return;
    m_current = m_combo1->currentIndex() + 1;
    Show_Individual(m_current);
    const bool anyDone = Show_Test_Status(m_current) > 0;
    m_frame4->setVisible(anyDone);
    m_frame5->setVisible(anyDone);
    m_shape1->setVisible(anyDone);
}

// Copies the entry into the fields and into the m_kept members, from which Undo_Detail_Changes
// restores, then locks the fields until Edit details is clicked.
void FineTuningScreen::Show_Individual(int index)
{
    const StudentEntry &e = StudentList().at(index);
    m_keptCode = e.StudentCode;
    m_keptDob = e.DOB;
    m_keptSurname = e.Surname;
    m_keptForename = e.Forename;
    m_keptSex = e.Sex;

    m_text1->setText(e.StudentCode);
    m_text3->setText(e.Surname);
    m_text4->setText(e.Forename);
    Set_DOB_Lists(index);
    if (e.Sex == QLatin1String("M"))
        m_combo5->setCurrentIndex(0);
    else if (e.Sex == QLatin1String("F"))
        m_combo5->setCurrentIndex(1);
    m_text5->setText(e.Sex);

    for (QWidget *w : std::initializer_list<QWidget *>{m_text3, m_text4, m_combo2, m_combo3, m_combo4, m_combo5})
        w->setEnabled(false);
    m_undoDetails->setEnabled(false);
    m_saveDetails->setEnabled(false);
}

// Refills the lists and tries to select the entry's date. m_dobShown takes the outcome and
// m_dobChosen starts again at false; together they decide in Save_Personal_Details whether the
// lists or the stored text supply the date.
void FineTuningScreen::Set_DOB_Lists(int index)
{
    m_picker->Populate_Date_List(31, 1);
    m_picker->Populate_Months_List();
    m_picker->Populate_Year_List();
    m_dobShown = m_picker->selectDateOfBirth(StudentList().at(index).DOB);
    m_dobChosen = false;
    if (!m_dobShown)
        hintLine()->setText(QStringLiteral("The stored date of birth \"%1\" cannot be shown in "
                                                                "the lists; it is kept unless you choose another.")
                                                     .arg(StudentList().at(index).DOB));
}

void FineTuningScreen::Enable_Detail_Editing()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_text3, m_text4, m_combo2, m_combo3, m_combo4, m_combo5})
        w->setEnabled(true);
    m_text3->setFocus();
    m_undoDetails->setEnabled(true);
    m_saveDetails->setEnabled(true);
}

// Restores the values kept by Show_Individual without reading the database. The fields stay
// unlocked, so editing can go on.
void FineTuningScreen::Undo_Detail_Changes(int index)
{
    if (index < 1)
        return;
    m_text1->setText(m_keptCode);
    // Set_DOB_Lists reads the date from the list entry, so the kept date is put there first.
    StudentList().at(index).DOB = m_keptDob;
    Set_DOB_Lists(index);
    m_text3->setText(m_keptSurname);
    m_text4->setText(m_keptForename);
    m_combo5->setCurrentIndex(m_keptSex == QLatin1String("M") ? 0 : 1);
    m_text5->setText(m_keptSex == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F"));
}

// Returns true, after telling the user, when something is missing. The hidden m_text5 is tested
// too, so a person without a gender code is not saved.
bool FineTuningScreen::Invalid_Name_Entered()
{
    if (m_text1->text().isEmpty() || m_text3->text().isEmpty() || m_text4->text().isEmpty()
        || m_text5->text().isEmpty()) {
        kivo::Prompt::message(QStringLiteral("All fields should be completed."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Personal details incomplete"));
        return true;
    }
    return false;
}

// Checks the fields, updates the row and reloads the list. On a database error it returns before
// the reload, leaving the typed values in the fields for another try.
void FineTuningScreen::Save_Personal_Details(int index)
{
    if (index < 1 || Invalid_Name_Entered())
        return;
    // This refers to the list entry itself, so it must not be used once Load_All_Students has
    // cleared the list. If both date flags are false, its DOB is written back unchanged.
    const StudentEntry &e = StudentList().at(index);
    // A stored date the lists could not show stays as it is unless a date was chosen.
    const QString dob = (m_dobShown || m_dobChosen) ? m_picker->dateOfBirthText() : e.DOB;
    int changed = 0;
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        changed = kivo::savePersonalDetails(connection, e.StudentCode, m_text3->text(), m_text4->text(), dob,
                                            m_text5->text());
    } catch (const kivo::DbError &error) {
        kivo::Prompt::message(QStringLiteral("The changes were not saved:\n%1").arg(error.description()),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Saving"));
        return;
    }
    if (changed == 0)
        kivo::Prompt::message(QStringLiteral("This individual is no longer in the database."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Saving"));
    Load_All_Students();
}

void FineTuningScreen::setBall(int k, RetestValue look)
{
    m_balls[size_t(k)]->setPixmap(ballPicture(look));
    m_balls[size_t(k)]->setProperty("look", int(look));
}

// Draws the balls from the flags in the list entry and ends a retest edit by disabling Undo and
// Save. Returns how many tests are done, which Combo1_Click uses to show or hide the panel. Flags
// 1, 0, 1, 0, 0 give red balls at 0 and 2 and the result 2.
qint16 FineTuningScreen::Show_Test_Status(int index)
{
    const StudentEntry &e = StudentList().at(index);
    // The order must be that of retestColumns, as k also stands for the ball, the caption and the
    // column to reset.
    const std::array<int, 5> flags{e.Reasoning, e.VerbalIQ, e.Reading, e.Spelling, e.Memory};
    qint16 done = 0;
    for (int k = 0; k < 5; ++k) {
        const bool completed = flags[size_t(k)] == 1;
        setBall(k, completed ? Completed : NotAttempted);
        done += completed ? 1 : 0;
    }
    m_undoRetest->setEnabled(false);
    m_saveRetest->setEnabled(false);
    return done;
}

// Takes a working copy of the flags into m_retest, where marks are made without touching the
// entry. It overwrites marks left from an earlier edit, and enabling Save is what lets
// Image1_Click respond.
void FineTuningScreen::Begin_Retest_Edit(int index)
{
    if (index < 1)
        return;
    const StudentEntry &e = StudentList().at(index);
    m_retest = {qint16(e.Reasoning), qint16(e.VerbalIQ), qint16(e.Reading), qint16(e.Spelling), qint16(e.Memory)};
    m_undoRetest->setEnabled(true);
    m_saveRetest->setEnabled(true);
}

// Only a completed test can be marked, and only during an edit. A second click does nothing, since
// the value is then 2 and no longer Completed; Undo changes takes marks back.
void FineTuningScreen::Image1_Click(int k)
{
    if (!m_saveRetest->isEnabled() || m_retest[size_t(k)] != Completed)
        return;
    setBall(k, MarkedForRetest);
    m_retest[size_t(k)] = MarkedForRetest;
    Play_Click_Sound();
}

// Redrawing from the entry is enough, since marks are held only in m_retest and the next
// Begin_Retest_Edit overwrites them.
void FineTuningScreen::Undo_Retest_Changes(int index)
{
    if (index >= 1)
        Show_Test_Status(index);
}

// Clears the marked flags in the database first and in the list entry only after that has worked,
// so the list does not show a change that failed. On an error the marks and the edit stay as they
// were.
void FineTuningScreen::Save_Retest_Flags(int index)
{
    if (index < 1)
        return;
    // With m_retest at {1, 2, 0, 0, 2}, marked becomes {1, 4}, the columns VerbalIQ and Memory.
    QList<int> marked;
    for (int k = 0; k < 5; ++k)
        if (m_retest[size_t(k)] == MarkedForRetest)
            marked << k;
    StudentEntry &e = StudentList().at(index);
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        // allowRetests also returns 0 when nothing is marked, so only a 0 with marks means that
        // the person is gone.
        if (kivo::allowRetests(connection, e.StudentCode, marked) == 0 && !marked.isEmpty()) {
            kivo::Prompt::message(QStringLiteral("This individual is no longer in the database."),
                                  kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Saving"));
            return;
        }
    } catch (const kivo::DbError &error) {
        kivo::Prompt::message(QStringLiteral("The changes were not saved:\n%1").arg(error.description()),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Saving"));
        return;
    }
    // The list follows what is now stored, and the balls show it.
    std::array<int *, 5> flags{&e.Reasoning, &e.VerbalIQ, &e.Reading, &e.Spelling, &e.Memory};
    for (int k : marked)
        *flags[size_t(k)] = 0;
    m_retest = {};
    // This also ends the edit by disabling Undo and Save. Its count is ignored, so the panel stays
    // in view even when the last completed test has been released.
    Show_Test_Status(index);
}

void FineTuningScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}
