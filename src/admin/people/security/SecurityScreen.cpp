/*
 * Runs the security screen: a sheet of all people, a frame to edit one person, and frames to add,
 * rename, disband or change a group. A timer starts the first load after construction;
 * Load_Everyone_Afresh then fills StudentList, the sheet, the group lists and the person frame, in
 * that order. Controls and lists are tied by position, combo index i standing for list position i
 * + 1, so lists and combos must be refilled together. Group changes that affect members end in a
 * full reload, while a saved person is updated in memory and the sheet is rewritten.
 */
#include "admin/people/security/SecurityScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/core/printsetups/PrintSetups.h"
#include "admin/core/printsetups/SheetPrint.h"
#include "admin/people/security/SecurityData.h"
#include "common/DbTask.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/SingleLineTextBox.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/NamesCollation.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace kivo::security;

namespace {

// Colours are in OLE order, blue in the highest of the three bytes, so 0x00800000 is a dark blue
// and not a dark red.
constexpr quint32 kDarkBlue = 0x00800000;
constexpr quint32 kLightGrey = 0x00E0E0E0;
constexpr quint32 kGrey = 0x00808080;
constexpr quint32 kWhite = 0x00FFFFFF;

// Positions and sizes here and in the helpers below are in twips, relative to the parent, so
// controls inside a frame count from the frame's own corner.
QGroupBox *groupFrame(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                      int height)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kivo::twipsRect(left, top, width, height));
    box->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    AdminLook::frameLook(box, kLightGrey);
    return box;
}

QComboBox *dropDown(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->setGeometry(kivo::twipsRect(left, top, width, 330));
    combo->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    return combo;
}

// The limit of 50 applies to the typed text. A password is hashed before it is stored, so what
// reaches its column is not the text counted here.
QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *box = new kivo::SingleLineTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kivo::twipsRect(left, top, width, 330));
    box->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    box->setMaxLength(50); // the columns' width
    return box;
}

// The button is built with the shared look first and then given its own colour and size, which
// therefore have to come after the call.
HotLabel *greyButton(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                     int height)
{
    HotLabel *b = AdminLook::button(parent, name, caption, left, top, 12, 60, QString());
    b->setBackColor(kLightGrey);
    b->resize(kivo::twipsSize(width, height));
    return b;
}

// A grey panel with a white caption and a Yes/No pair of option buttons.
QFrame *optionPanel(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                    QLabel **captionLabel, QRadioButton **yes, QRadioButton **no, const char *yesName,
                    const char *noName)
{
    // Each pair gets its own panel as parent. Qt makes option buttons exclusive among siblings, so
    // without separate panels a choice in one pair would clear the other pair in the same frame.
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(kivo::twipsRect(left, top, width, 600));
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kivo::oleColor(kGrey));
    p.setColor(QPalette::WindowText, kivo::oleColor(kWhite));
    // The same palette goes to both option buttons further down, so that their texts are white on
    // the grey panel too.
    panel->setPalette(p);
    panel->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    *captionLabel = AdminLook::label(panel, "Caption", caption, 60, 30, width - 120, 255);
    AdminLook::style(*captionLabel, QStringLiteral("Verdana"), 8.25, kWhite);
    *yes = new QRadioButton(QStringLiteral("Yes"), panel);
    (*yes)->setObjectName(QString::fromLatin1(yesName));
    (*yes)->setGeometry(kivo::twipsRect(120, 300, 900, 270));
    *no = new QRadioButton(QStringLiteral("No"), panel);
    (*no)->setObjectName(QString::fromLatin1(noName));
    (*no)->setGeometry(kivo::twipsRect(1200, 300, 900, 270));
    (*yes)->setPalette(p);
    (*no)->setPalette(p);
    return panel;
}

// Both calls are needed. Qt ignores setChecked(false) on the checked button of an exclusive pair,
// so for "No" the first call may do nothing and it is checking `no` that clears `yes`.
void setYesNo(QRadioButton *yes, QRadioButton *no, bool on)
{
    yes->setChecked(on);
    no->setChecked(!on);
}

// Signals are blocked, so no slot runs for the cleared or refilled list. Qt selects the first
// entry by itself when entries go into an empty list, so callers must bring dependent controls up
// to date themselves.
void refill(QComboBox *combo, const QStringList &entries)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
}

} // namespace

// Builds all controls, then the hints, then the connections, and leaves the editing buttons that
// need data disabled. Nothing is read from the database here; that waits for the timer started at
// the end.
SecurityScreen::SecurityScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral("Trell Junior - Security Options"));
    QWidget *frame = makeFrame(kWhite, 15360, 11520);

    AdminLook::banner(frame, "Image1")->move(kivo::twipsPoint(5400, 60));
    QLabel *product = AdminLook::label(frame, "Label10", QStringLiteral("Trell Junior Security Settings"), 120, 30,
                                       3600, 255);
    AdminLook::style(product, QStringLiteral("Verdana"), 8.25, kWhite);
    QLabel *title = AdminLook::label(frame, "Label1", QStringLiteral("Security settings for all individuals"), 4200,
                                     960, 6975, 375);
    AdminLook::style(title, QStringLiteral("Verdana"), 15.75, kDarkBlue, true);
    title->setAlignment(Qt::AlignCenter);

    // The sheet's own header row holds the column titles, so each stands over its column; the
    // sheet takes the titles' row as well.
    m_grid = new kivo::SpreadsheetGrid(6, 0, frame);
    m_grid->setObjectName(QStringLiteral("vaSpread1"));
    m_grid->setGeometry(kivo::twipsRect(240, 1560, 11235, 6255 + 240));
    m_grid->horizontalHeader()->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75));
    m_grid->setColumnHeaders({QStringLiteral("User ID"), QStringLiteral("Pupil"), QStringLiteral("D.O.B."),
                              QStringLiteral("Password"), QStringLiteral("Group/Class"), QStringLiteral("Login list")});
    m_grid->setRowHeaderWidthChars(4); // up to 2500 persons, numbered
    // Has to follow the geometry and the row header width, because it measures both.
    fitColumns();

    QLabel *countCaption = AdminLook::label(frame, "Label9", QStringLiteral("Number registered:"), 12120, 1080, 2520, 285);
    AdminLook::style(countCaption, QStringLiteral("Verdana"), 9.75, kDarkBlue, true);
    m_count = AdminLook::label(frame, "Label11", QString(), 14640, 1080, 720, 285);
    AdminLook::style(m_count, QStringLiteral("Verdana"), 9.75, kDarkBlue, true);

    // The person frame.
    QGroupBox *frame5 = groupFrame(frame, "Frame5", QStringLiteral("Edit an individual's details"), 11760, 1800, 3375, 4215);
    m_combo1 = dropDown(frame5, "Combo1", 120, 300, 3135);
    QLabel *groupLabel = AdminLook::label(frame5, "Label12", QStringLiteral("Group/Class"), 120, 720, 3135, 240);
    m_combo3 = dropDown(frame5, "Combo3", 120, 960, 3135);
    QLabel *passwordLabel = AdminLook::label(frame5, "Label13", QStringLiteral("Password"), 120, 1380, 3135, 240);
    m_text2 = textBox(frame5, "Text2", 120, 1620, 3135);
    m_text2->setEchoMode(QLineEdit::Password);
    kivo::ScreenParts::nameByLabel(m_text2, passwordLabel);
    QLabel *dobCaption = nullptr;
    QLabel *showCaption = nullptr;
    // The index in m_option equals the number in the object name. Odd numbers are "Yes" and even
    // ones "No": 1/2 and 7/8 belong to the person, 3/4 and 5/6 to the group.
    optionPanel(frame5, "Frame3", QStringLiteral("Use D.O.B. as password"), 120, 2040, 3135, &dobCaption,
                &m_option[1], &m_option[2], "Option1", "Option2");
    QFrame *personShow = optionPanel(frame5, "Frame4", QStringLiteral("Show in Login List"), 120, 2700, 3135,
                                     &showCaption, &m_option[7], &m_option[8], "Option7", "Option8");
    m_personUpdate = greyButton(frame5, "HotLabel7", QStringLiteral("Update"), 1680, 3420, 1560, 600);

    m_print = AdminLook::button(frame, "HotLabel2", QStringLiteral("Print"), 13680, 6600, 12, 60, QString());
    m_print->resize(kivo::twipsSize(1440, 720));

    // The group frames.
    QGroupBox *frame8 = groupFrame(frame, "Frame8", QStringLiteral("Change the name of a Group/Class"), 240, 8160, 9255, 855);
    AdminLook::label(frame8, "Label14", QStringLiteral("From..."), 120, 360, 720, 255);
    m_combo4 = dropDown(frame8, "Combo4", 840, 330, 3255);
    QLabel *toLabel = AdminLook::label(frame8, "Label15", QStringLiteral("to..."), 4200, 360, 540, 255);
    m_text3 = textBox(frame8, "Text3", 4740, 330, 2760);
    kivo::ScreenParts::nameByLabel(m_text3, toLabel);
    m_change = greyButton(frame8, "HotLabel4", QStringLiteral("Change "), 7620, 270, 1515, 480);

    QGroupBox *frame7 = groupFrame(frame, "Frame7", QStringLiteral("Add new Group/Class"), 9840, 8160, 5295, 855);
    m_text4 = textBox(frame7, "Text4", 120, 330, 3480);
    m_add = greyButton(frame7, "HotLabel3", QStringLiteral("Add "), 3720, 270, 1455, 480);

    QGroupBox *frame6 = groupFrame(frame, "Frame6", QStringLiteral("Edit settings for Group/Class"), 240, 9240, 9255, 1110);
    m_combo2 = dropDown(frame6, "Combo2", 120, 420, 2760);
    QLabel *groupShowCaption = nullptr;
    QLabel *groupDobCaption = nullptr;
    QFrame *groupShow = optionPanel(frame6, "Frame10", QStringLiteral("Show in Login List"), 3000, 300, 2400,
                                    &groupShowCaption, &m_option[3], &m_option[4], "Option3", "Option4");
    optionPanel(frame6, "Frame11", QStringLiteral("D.O.B. as password"), 5520, 300, 2400, &groupDobCaption,
                &m_option[5], &m_option[6], "Option5", "Option6");
    m_groupUpdate = greyButton(frame6, "HotLabel6", QStringLiteral("Update "), 8040, 360, 1095, 480);

    QGroupBox *frame9 = groupFrame(frame, "Frame9", QStringLiteral("Disband a Group/Class"), 9840, 9240, 5295, 1095);
    m_combo5 = dropDown(frame9, "Combo5", 120, 420, 3480);
    m_disband = greyButton(frame9, "HotLabel5", QStringLiteral("Disband  "), 3720, 360, 1455, 480);

    makeHintLine(240, 10560, 13095, 735, QStringLiteral("Label8"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10560, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));
    m_menu->resize(kivo::twipsSize(1515, 720));

    // Hints.
    setHint(frame5, QStringLiteral("A pupil's individual settings override any Group/Class global settings."));
    setHint(personShow, QStringLiteral("Choose whether this pupil appears on the 'Login List' on workstations running "
                                       "KIVO Vavu (overrides Group/Class setting)."));
    setHint(groupLabel, QStringLiteral("The Group/Class which this individuals is assigned to."));
    setHint(passwordLabel, QStringLiteral("Enter a unique password for this individuals (necessary)."));
    setHint(m_personUpdate,
            QStringLiteral("Select 'Update' to commit any changes you make to the KIVO database - take care!"));
    setHint(frame6, QStringLiteral("Select any group to view or edit the settings for all members of the group."));
    setHint(groupShow, QStringLiteral("Select whether students in Group/Class will appear on the 'Login List' on "
                                      "workstations running Trell."));
    setHint(groupShowCaption, QStringLiteral("Select whether individuals in Group/Class will appear on the 'Login "
                                             "List' on workstations running Trell."));
    setHint(groupDobCaption,
            QStringLiteral("Select whether individuals in Group/Class will use their dates of birth as their password."));
    setHint(title, QStringLiteral("Select a group to see or edit its global settings."));
    const QString addHint = QStringLiteral("Add a new group by typing its name and then selecting 'Add' - allocate "
                                           "individuals to the new group as required.");
    setHint(frame7, addHint);
    setHint(countCaption, addHint);
    setHint(frame8, QStringLiteral("Change the name of a any group (but no 'Universal') - this will NOT affect "
                                   "individuals in that group!"));
    const QString disbandHint = QStringLiteral("Disband any group (except 'Universal') - this action will NOT delete "
                                               "individuals in that group!");
    setHint(frame9, disbandHint);
    setHint(m_count, disbandHint);
    setHint(m_print, QStringLiteral("Print out the contents of the students' details spreadsheet on this page."));
    setHint(m_menu, QStringLiteral("Return to the Main Menu."));
    // This button gets no fixed hint; eventFilter writes one with the current group name when the
    // pointer enters.
    m_groupUpdate->installEventFilter(this);

    connect(m_menu, &HotLabel::Click, this, &SecurityScreen::HotLabel1_Click);
    connect(m_print, &HotLabel::Click, this, &SecurityScreen::HotLabel2_Click);
    connect(m_add, &HotLabel::Click, this, &SecurityScreen::Add_New_Group);
    connect(m_change, &HotLabel::Click, this, &SecurityScreen::Rename_Group);
    connect(m_disband, &HotLabel::Click, this, &SecurityScreen::Disband_Group);
    connect(m_groupUpdate, &HotLabel::Click, this, &SecurityScreen::Update_Group_Settings);
    connect(m_personUpdate, &HotLabel::Click, this, &SecurityScreen::Update_Student_Settings);

    connect(m_combo1, &QComboBox::currentIndexChanged, this, &SecurityScreen::personChosen);
    // An emptied list reports index -1, which becomes position 0 and is ignored by Fill_Groups.
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this](int index) { Fill_Groups(index + 1); });
    // Only the user's choice records a group for the person shown; it is stored by "Update".
    connect(m_combo3, &QComboBox::activated, this, [this](int) {
        // The choice goes into the list entry in memory, so it is still shown after switching to
        // another person and back. A reload from the database discards it.
        const int person = m_combo1->currentIndex() + 1;
        if (person >= 1 && person <= StudentList().count())
            StudentList().at(person).GroupName = m_combo3->currentText();
    });
    connect(m_combo4, &QComboBox::currentIndexChanged, this, &SecurityScreen::updateRenameEnabling);
    connect(m_combo5, &QComboBox::currentIndexChanged, this, &SecurityScreen::updateDisbandEnabling);
    // textChanged also fires for changes made by code, so clearing the box after a rename disables
    // "Change" again.
    connect(m_text3, &QLineEdit::textChanged, this, [this](const QString &text) { m_change->setEnabled(!text.isEmpty()); });
    connect(m_text4, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_add->setEnabled(m_loaded && !text.isEmpty()); });
    // textEdited fires only for the user's typing, not for setText, so putting the mask into the
    // box does not count as a new password.
    connect(m_text2, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    m_text2->installEventFilter(this);

    // A blank entry stands in until the groups are loaded; Fill_Group_Combos removes it.
    m_combo3->addItem(QString());
    m_personUpdate->setEnabled(false); // until the persons have been read
    m_add->setEnabled(false);
    m_change->setEnabled(false);
    m_disband->setEnabled(false);
    m_text3->setEnabled(false);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &SecurityScreen::Timer1_Timer);
    m_timer1->start();
}

// Watches the password box and the group's "Update" button. On FocusIn the selection is put off to
// the next pass of the event loop, because the box has not handled the event yet and its own
// handling could undo it. Once something has been typed, coming back to the box selects nothing,
// so the new text is not replaced by accident. Both cases only add to the normal handling; the
// event still goes to the base class.
bool SecurityScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Typing into the box replaces the mask of a stored password rather than adding to it.
    if (watched == m_text2 && event->type() == QEvent::FocusIn && !m_passwordEdited)
        QTimer::singleShot(0, m_text2, [box = m_text2] { box->selectAll(); });
    // This hint names the group chosen at the time.
    if (watched == m_groupUpdate && event->type() == QEvent::Enter && m_groupUpdate->isEnabled() && hintLine())
        hintLine()->setText(groupUpdateHint());
    return kivo::ScreenBase::eventFilter(watched, event);
}

// The six columns share the sheet's width in the proportions of their titles' widths (1710, 2370,
// 1350, 1755, 2430 and 1290 twips), with room kept for the row numbers and the scroll bar, so no
// column is cut off and no sideways scroll bar appears.
void SecurityScreen::fitColumns()
{
    const int proportions[] = {1710, 2370, 1350, 1755, 2430, 1290};
    const int total = 1710 + 2370 + 1350 + 1755 + 2430 + 1290;
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always on, so its width can be subtracted once and the columns stay
    // right whatever the number of rows.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int rowNumbers = m_grid->verticalHeader()->isHidden() ? 0 : m_grid->verticalHeader()->maximumWidth();
    const int available = m_grid->width() - 2 * m_grid->frameWidth() - rowNumbers
                          - m_grid->verticalScrollBar()->sizeHint().width();
    int used = 0;
    for (int col = 0; col < 6; ++col) {
        // Integer division rounds down, so the last column takes what is left. With 700 pixels the
        // first five get 109, 152, 86, 112 and 155, together 614, and the last gets 86 instead of
        // its share of 82; the columns fill the sheet exactly.
        const int width = col < 5 ? available * proportions[col] / total : available - used;
        // Keeps a column at least one pixel wide even if the space computed above is zero or
        // negative.
        m_grid->setColumnWidth(col, std::max(width, 1));
        used += width;
    }
}

void SecurityScreen::Timer1_Timer()
{
    // The timer repeats every second unless stopped, so stopping it makes the first load happen
    // once.
    m_timer1->stop();
    Load_Everyone_Afresh();
}

// Reads people and groups again and resets the screen to the first person and the first group.
// Callers that want to keep a choice must note it before the call and set it again afterwards.
void SecurityScreen::Load_Everyone_Afresh()
{
    // Set only when loadPeople returns, so after a failure it is still 0, and the person list, the
    // count and the sheet all come out empty.
    int n = 0;
    m_loaded = kivo::runDbTask(adminState().dataConnectionString, [&n](kivo::Connection &c) { n = loadPeople(c); });
    // After a failed read the person list holds nothing "Update" could write back: entries another
    // screen left there carry no group, password or login settings.
    if (!m_loaded)
        StudentList().clear();
    m_personUpdate->setEnabled(m_loaded);
    QStringList entries;
    // Entries are added in list order, so index i - 1 is person i. The User ID in brackets tells
    // people with the same surname apart.
    for (int i = 1; i <= n; ++i)
        entries << StudentList().at(i).Surname + QStringLiteral(" (") + StudentList().at(i).StudentCode
                       + QLatin1Char(')');
    refill(m_combo1, entries);
    m_registered = n;
    m_count->setText(QString::number(n));
    Populate_SpreadSheet(n);
    // Must come before personChosen below, which looks up the person's group in the list filled
    // here.
    Fill_Group_Combos();
    Fill_Groups(1);
    if (n > 0) {
        {
            // Index 0 may already be current, in which case no signal would come. Blocking it and
            // calling personChosen directly shows the person once in either case.
            const QSignalBlocker block(m_combo1);
            m_combo1->setCurrentIndex(0);
        }
        personChosen(0);
    }
}

// Takes the combo's index from 0 and passes the position from 1. Index -1, an empty list, leaves
// the frame as it is.
void SecurityScreen::personChosen(int index)
{
    if (index < 0)
        return;
    Fill_Student_Settings(index + 1);
    // Index 4 is person 5, and row 5 is brought to the top. For the first person 0 is passed
    // rather than 1.
    m_grid->setTopRow(index == 0 ? 0 : index + 1);
}

// Writes people 1 to n into the rows of the same numbers. n must not exceed the length of
// StudentList, since the entries are fetched without a check.
void SecurityScreen::Populate_SpreadSheet(int n)
{
    for (int i = 1; i <= n; ++i) {
        const StudentEntry &e = StudentList().at(i);
        // The order must match the column titles set in the constructor. The password column gets
        // a fixed text or the mask, never the stored hash, so the printed sheet does not contain
        // it either.
        const QString cells[] = {e.StudentCode,
                                 e.Surname + QLatin1Char(' ') + e.Forename,
                                 e.DOB,
                                 sheetPasswordText(e.Password, e.Dob_as_pw),
                                 e.GroupName,
                                 e.Show_Name == 1 ? QStringLiteral("Yes") : QStringLiteral("No")};
        m_grid->setActiveRow(i);
        for (int col = 1; col <= 6; ++col) {
            m_grid->setActiveCol(col);
            m_grid->setActiveText(cells[col - 1]);
        }
    }
    // Drops rows left over from a longer earlier list: going from 30 people to 28, rows 29 and 30
    // would otherwise stay.
    m_grid->setRowCount(n);
    m_grid->redraw();
}

// Reads the groups and puts the same names in the same order into four lists, so that one index
// means the same group in all of them.
void SecurityScreen::Fill_Group_Combos()
{
    for (QComboBox *combo : {m_combo2, m_combo3, m_combo4, m_combo5})
        refill(combo, {});
    int count = 0;
    kivo::runDbTask(adminState().dataConnectionString, [&count](kivo::Connection &c) { count = loadGroups(c); });
    QStringList names;
    // Runs over GroupList and not over `count`. If the read fails on opening, `count` is 0 while
    // the earlier groups are still in GroupList, and combo and list still match by position.
    for (int k = 1; k <= GroupList().count(); ++k)
        names << GroupList().at(k).GroupName;
    for (QComboBox *combo : {m_combo2, m_combo3, m_combo4, m_combo5})
        refill(combo, names);
    m_groupCount = count;
    // m_combo3 is left out because its entry depends on the person shown; Fill_Student_Settings
    // chooses it.
    for (QComboBox *combo : {m_combo2, m_combo4, m_combo5}) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    // The signals were blocked, so the enabling slots did not run. The first entry is now chosen,
    // and those slots refuse index 0, so the controls are disabled directly.
    m_disband->setEnabled(false);
    m_change->setEnabled(false);
    m_text3->setEnabled(false);
    m_add->setEnabled(false);
    // The settings shown are those of the group now chosen in the list, which "Update" writes.
    Fill_Groups(1);
}

// Shows the stored settings of group k, counted from 1. Only the value 1 is "Yes"; a position
// outside the list changes nothing.
void SecurityScreen::Fill_Groups(int k)
{
    if (k < 1 || k > GroupList().count())
        return;
    setYesNo(m_option[3], m_option[4], GroupList().at(k).Show_Name == 1);
    setYesNo(m_option[5], m_option[6], GroupList().at(k).Dob_as_pw == 1);
}

// Shows person i in the edit frame, taken from StudentList and not from the database. Typed but
// unsaved changes to the password or the options are lost, so this also serves to reset the frame
// after a save.
void SecurityScreen::Fill_Student_Settings(int i)
{
    if (i < 1 || i > StudentList().count())
        return;
    const StudentEntry &e = StudentList().at(i);
    // A stored password (a hash) is never shown: the box holds a fixed mask until it is edited.
    m_text2->setText(e.Password.isEmpty() ? QString() : QString::fromLatin1(kivo::kPasswordMask));
    // From here until the user types, "Update" treats the box as untouched and keeps the stored
    // password.
    m_passwordEdited = false;
    setYesNo(m_option[7], m_option[8], e.Show_Name == 1);
    setYesNo(m_option[1], m_option[2], e.Dob_as_pw == 1);

    // A group name that is not listed (one typed differently in an imported file, say) is offered
    // as an extra entry, so that "Update" keeps it unless another is chosen.
    const QSignalBlocker block(m_combo3);
    // Anything beyond the number of groups is an extra entry from the person shown before. Without
    // this loop such names would pile up as the user moves from person to person.
    while (m_combo3->count() > GroupList().count())
        m_combo3->removeItem(m_combo3->count() - 1);
    int found = -1;
    // An exact match is looked for first, then one by the names collation. A person with "year 3"
    // in a list that holds "Year 3" is matched in the second pass, and "Update" then stores the
    // listed spelling.
    for (int k = 0; k < m_combo3->count() && found < 0; ++k)
        if (m_combo3->itemText(k) == e.GroupName)
            found = k;
    for (int k = 0; k < m_combo3->count() && found < 0; ++k)
        if (kivo::compareNames(m_combo3->itemText(k), e.GroupName) == 0)
            found = k;
    // The added name is last in the list, past the real groups, which is where the loop above
    // looks for it next time.
    if (found < 0 && !e.GroupName.isEmpty()) {
        m_combo3->addItem(e.GroupName);
        found = m_combo3->count() - 1;
    }
    // Without a group name the first group is shown, or nothing when the list is empty.
    m_combo3->setCurrentIndex(found < 0 ? (m_combo3->count() > 0 ? 0 : -1) : found);
}

// The first entry of the list cannot be renamed, nor can "Universal" wherever it stands. "Change"
// may be enabled while the box is still empty; Rename_Group then returns without doing anything.
void SecurityScreen::updateRenameEnabling()
{
    const bool on = m_combo4->currentIndex() > 0 && !isUniversal(m_combo4->currentText());
    m_text3->setEnabled(on);
    m_change->setEnabled(on);
}

// Follows the same rule as renaming, and Disband_Group tests it again before it acts.
void SecurityScreen::updateDisbandEnabling()
{
    m_disband->setEnabled(m_combo5->currentIndex() > 0 && !isUniversal(m_combo5->currentText()));
}

void SecurityScreen::Add_New_Group()
{
    const QString name = tidyGroupName(m_text4->text());
    // The name is put back without its apostrophes, so the user sees the name that will be stored.
    m_text4->setText(name);
    if (name.isEmpty())
        return;
    // The two flags tell three outcomes apart: name taken, group added, or, with both false, a
    // database failure, for which no message is shown here.
    bool inUse = false;
    bool added = false;
    kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &c) {
        inUse = groupNameInUse(c, name);
        if (!inUse) {
            addGroup(c, name);
            added = true;
        }
    });
    if (inUse) {
        kivo::Prompt::message(QStringLiteral("The Group name ") + name + QStringLiteral(" is already in use!"),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Error"));
    } else if (added) {
        // Only the groups are read again, as a new group has no members and the people are
        // unchanged.
        Fill_Group_Combos();
        kivo::Prompt::message(QStringLiteral("New Group ") + name + QStringLiteral(" has been added"),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Information, QStringLiteral("New Group"));
    }
    m_text4->clear();
    // Refilling the group lists also reset the person's group list, so the current person is shown
    // again to choose the right entry.
    personChosen(m_combo1->currentIndex());
}

void SecurityScreen::Rename_Group()
{
    const QString oldName = m_combo4->currentText();
    const QString newName = tidyGroupName(m_text3->text());
    if (newName.isEmpty() || m_combo4->currentIndex() <= 0 || isUniversal(oldName))
        return;
    bool inUse = false;
    bool renamed = false;
    kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &c) {
        // "Universal" is refused as a new name even when the table has no such row, because
        // disbanding uses that name for its members. Passing the old name lets a group change only
        // its letter case.
        inUse = groupNameInUse(c, newName, oldName) || isUniversal(newName);
        if (!inUse) {
            renameGroup(c, oldName, newName);
            renamed = true;
        }
    });
    if (inUse) {
        kivo::Prompt::message(QStringLiteral("The Group name ") + newName + QStringLiteral(" is already in use!"),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Error"));
        // After a name clash the box is emptied, but after a database failure the typed name stays
        // for another try.
        m_text3->clear();
        return;
    }
    if (!renamed)
        return;
    kivo::Prompt::message(QStringLiteral("The group ") + oldName + QStringLiteral(" has been renamed as ") + newName,
                          kivo::PromptButtons::Ok, kivo::PromptIcon::Information, QStringLiteral("Renamed a group"));
    // People hold the group name themselves, so both lists are out of date after a rename and
    // everything is read again.
    Load_Everyone_Afresh();
    m_text3->clear();
}

// Asks before acting, and any answer other than Yes leaves the group alone.
void SecurityScreen::Disband_Group()
{
    const QString name = m_combo5->currentText();
    if (m_combo5->currentIndex() <= 0 || isUniversal(name))
        return;
    if (kivo::Prompt::message(QStringLiteral("Are you sure you wish to disband the group ") + name
                                  + QStringLiteral("? Its members will be moved to Universal."),
                              kivo::PromptButtons::YesNo, kivo::PromptIcon::Question,
                              QStringLiteral("Disband a Group/Class"))
        != kivo::PromptAnswer::Yes)
        return;
    // The result is not needed: a failure rolls the whole change back, and the reload that follows
    // shows what the database really holds.
    kivo::runDbTask(adminState().dataConnectionString, [&name](kivo::Connection &c) { disbandGroup(c, name); });
    Load_Everyone_Afresh();
    Fill_Student_Settings(m_currentPerson);
}

// Put together on each call, since the group chosen in the list can change between two visits of
// the pointer.
QString SecurityScreen::groupUpdateHint() const
{
    return QStringLiteral("By selecting 'Update' the 'Login List' and 'Date of Birth as password' settings will be "
                          "updated for ALL individuals who are allocated to the group ")
           + m_combo2->currentText() + QLatin1Char('.');
}

void SecurityScreen::Update_Group_Settings()
{
    // Taken before the reload, which sets the list back to its first entry; the name is what finds
    // the group again afterwards.
    const QString name = m_combo2->currentText();
    if (m_combo2->currentIndex() < 0)
        return;
    const int show = m_option[3]->isChecked() ? 1 : 0;
    const int dob = m_option[5]->isChecked() ? 1 : 0;
    int kept = 0;
    // `kept` is set only when the update returns, so the message at the end needs both a success
    // and a count above 0.
    const bool done = kivo::runDbTask(adminState().dataConnectionString,
                                      [&](kivo::Connection &c) { kept = updateGroupSettings(c, name, show, dob); });
    Load_Everyone_Afresh();
    // The flags ask for the whole text in the same letter case, so "Year 1" does not find "Year
    // 10".
    const int index = m_combo2->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_combo2->setCurrentIndex(index);
        // If the group is the first entry, setCurrentIndex changes nothing and sends no signal, so
        // the settings are filled in directly.
        Fill_Groups(index + 1);
    }
    Fill_Student_Settings(m_currentPerson);
    m_text3->clear();
    if (done && kept > 0)
        kivo::Prompt::message(QString::number(kept)
                                  + QStringLiteral(" member(s) without a password keep their date of birth as password."),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Information,
                              QStringLiteral("Edit settings for Group/Class"));
}

// Checks the input, writes the one row, and only after success copies the values into the list
// entry. After a database failure the method returns with the frame and the entry as they were, so
// the user can try again.
void SecurityScreen::Update_Student_Settings()
{
    const int i = m_combo1->currentIndex() + 1;
    if (!m_loaded || i < 1 || i > StudentList().count())
        return;
    // A stored password shows as the mask, so the box counts as filled. An empty box is accepted
    // only with the date of birth as password, and then an edited box clears the stored one.
    if (m_text2->text().isEmpty() && !m_option[1]->isChecked()) {
        kivo::Prompt::message(QStringLiteral("You must enter a password for this pupil or choose D.O.B. as the password."),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Warning"));
        return;
    }
    // A reference into StudentList, valid only until the list is refilled.
    StudentEntry &e = StudentList().at(i);
    const int dob = m_option[1]->isChecked() ? 1 : 0;
    const int show = m_option[7]->isChecked() ? 1 : 0;
    const QString group = m_combo3->currentText();
    // An untouched box keeps the stored password.
    const std::optional<QString> newPassword =
        m_passwordEdited || e.Password.isEmpty() ? std::optional<QString>(m_text2->text()) : std::nullopt;
    bool found = false;
    // Starts as the present value because updatePersonSettings leaves it alone when no new
    // password is passed. An untouched mask passes none; an edited box, or a person without a
    // password, passes the box's text.
    QString stored = e.Password;
    if (!kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &c) {
            found = updatePersonSettings(c, e.StudentCode, newPassword, group, show, dob, &stored);
        }))
        return;
    if (!found) {
        // The message has to be built before the reload, which clears the list that `e` points
        // into.
        kivo::Prompt::message(QStringLiteral("The settings were not saved: ") + e.Surname + QLatin1Char(' ') + e.Forename
                                  + QStringLiteral(" (") + e.StudentCode
                                  + QStringLiteral(") is no longer in the database. The list has been read again."),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Warning"));
        Load_Everyone_Afresh();
        return;
    }
    // The entry now matches the row just written, so no reload is needed and the chosen person and
    // the order of the list stay as they are.
    e.Dob_as_pw = dob;
    e.Show_Name = show;
    e.GroupName = group;
    e.Password = stored;
    Populate_SpreadSheet(m_registered);
    // Puts the mask back in place of the typed password and marks the box as untouched, so a
    // second "Update" does not store the mask as a password.
    Fill_Student_Settings(i);
}

void SecurityScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

// Prints the sheet as it stands, so a change in the person frame appears on paper only after
// "Update" has rewritten the rows.
void SecurityScreen::HotLabel2_Click()
{
    kivo::printSheet(*m_grid, &Print_Security_Chart, adminState().institution,
                     QStringLiteral("Security settings chart has been sent to your printer"), this);
}
