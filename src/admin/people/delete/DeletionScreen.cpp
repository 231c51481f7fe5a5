/*
 * Lists people, either all of them or one group, and deletes the selected rows or everyone listed;
 * a group with nobody in it can be disbanded instead. Choosing a group makes Load_Individuals()
 * fill the shared StudentList(), which List_Names() then copies into the tree, so the two must run
 * in that order. m_listed keeps the number loaded and decides which of its two jobs the group
 * button does. Position 0 of the combo box stands for everyone, so that entry has to stay first.
 * Once people have been deleted, the list is read again from the database.
 */
#include "admin/people/delete/DeletionScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/people/delete/PeopleDeletion.h"
#include "admin/people/groups/GroupsTable.h"
#include "common/AdoHelpers.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// In twips, 1440 to the inch: 1900 is about 127 pixels at 96 dpi.
constexpr int kColumnTwips = 1900;
// Kept in capitals because Delete_Group_Members() compares it with an upper-cased name.
const char kAllGroups[] = "ALL GROUPS";

// Both callers have ruled out zero, so the singular text is for exactly one person; with 5, the
// number replaces %1.
QString deletionQuestion(int n)
{
    if (n < 2)
        return QStringLiteral("Are you sure you wish to delete this individual? - (this is irreversible)");
    return QStringLiteral("Are you sure you wish to delete these %1 individuals? - (this is irreversible)").arg(n);
}

// Every answer other than Yes counts as a refusal.
bool askYesNo(const QString &text, const QString &title)
{
    return kivo::Prompt::message(text, kivo::PromptButtons::YesNo, kivo::PromptIcon::Question, title)
           == kivo::PromptAnswer::Yes;
}

void failureBox(const QString &text)
{
    kivo::Prompt::message(text, kivo::PromptButtons::Ok, kivo::PromptIcon::Critical,
                          QStringLiteral("Deleting Records from Database"));
}

// The position is relative to the parent, here a group box, and picture is a bare name: "delete"
// gives Pictures/Buttons/48/delete.png. The back colour matches the one given to the two group
// boxes.
HotLabel *command(QWidget *parent, const char *name, const QString &caption, int left, int top,
                  const char *picture)
{
    HotLabel *h = AdminLook::button(parent, name, caption, left, top, 9.75, 150,
                                    QStringLiteral("Pictures/Buttons/48/%1.png").arg(QLatin1String(picture)));
    h->setBackColor(0x00E0E0E0);
    return h;
}

} // namespace

// Builds the controls, connects them and only then fills the combo box, because filling it also
// loads the list, sets captions and enables or disables buttons.
DeletionScreen::DeletionScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    QWidget *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AdminLook::banner(frame, "Image1");

    QLabel *title = AdminLook::label(frame, "Label2", QStringLiteral("Delete individuals"), 240, 2280, 7800, 480);
    AdminLook::style(title, QStringLiteral("Verdana"), 14.25, 0x00C00000, true);

    m_listView1 = new QTreeWidget(frame);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    // The width allows for four columns and a little over: 4 * 1900 + 420 = 8020 twips. Starting
    // at 240, the list ends at 8260, short of the group boxes at 8760.
    m_listView1->setGeometry(kivo::twipsRect(240, 3120, 4 * kColumnTwips + 420, 5640));
    m_listView1->setRootIsDecorated(false);
    // Extended selection gives the Ctrl and Shift clicks that the hint describes, and selecting
    // whole rows makes one selected item stand for one person.
    m_listView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows stay in the order of the query, by surname and then forename.
    m_listView1->setSortingEnabled(false);
    m_listView1->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));

    QLabel *label4 = AdminLook::label(frame, "Label4", QStringLiteral("Individuals selected"), 240, 8880, 2400, 330);
    AdminLook::style(label4, QStringLiteral("Verdana"), 9.75, 0x00000000, true);
    m_label5 = AdminLook::label(frame, "Label5", QStringLiteral("0"), 2760, 8880, 1200, 330);
    AdminLook::style(m_label5, QStringLiteral("Verdana"), 9.75, 0x00C00000, true);

    auto *frame2 = new QGroupBox(QStringLiteral("Individual deletion"), frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(8760, 3120, 6240, 2640));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75, true));
    AdminLook::frameLook(frame2, 0x00E0E0E0);
    m_selectAll = command(frame2, "HotLabel3", QStringLiteral("Select all"), 240, 360, "selectall");
    m_clearAll = command(frame2, "HotLabel4", QStringLiteral("Clear all"), 240, 1080, "clearall");
    m_delete = command(frame2, "HotLabel2", QStringLiteral("Delete individuals"), 240, 1800, "delete");

    auto *frame3 = new QGroupBox(QStringLiteral("Group deletion"), frame);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(kivo::twipsRect(8760, 6000, 6240, 2760));
    frame3->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75, true));
    AdminLook::frameLook(frame3, 0x00E0E0E0);
    QLabel *label6 = AdminLook::label(frame3, "Label6", QStringLiteral("Choose a Group below:"), 240, 360, 3600, 300);
    AdminLook::style(label6, QStringLiteral("Verdana"), 8.25, 0x00000000);
    m_combo1 = new QComboBox(frame3);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(false);
    m_combo1->setGeometry(kivo::twipsRect(240, 720, 4200, 360));
    m_combo1->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    QLabel *label8 = AdminLook::label(frame3, "Label8", QStringLiteral("Number of individuals:"), 240, 1260, 2640, 300);
    AdminLook::style(label8, QStringLiteral("Verdana"), 8.25, 0x00000000);
    m_label7 = AdminLook::label(frame3, "Label7", QString(), 2880, 1260, 1200, 300);
    AdminLook::style(m_label7, QStringLiteral("Verdana"), 8.25, 0x00C00000, true);
    m_group = command(frame3, "HotLabel5", QStringLiteral("Delete all from Group"), 240, 1800, "deletegroup");

    makeHintLine(240, 10440, 13095, 690, QStringLiteral("Label1"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));

    setHint(m_menu, QStringLiteral("Return to Main Menu"));
    setHint(m_delete, QStringLiteral("Select 'Delete individuals' to remove them from the database. Use with caution!"));
    setHint(m_selectAll, QStringLiteral("Select 'All' to highlight all individuals for deletion"));
    setHint(m_clearAll, QStringLiteral("Select 'Clear' to remove everyone from the deletion list"));
    setHint(m_listView1,
            QStringLiteral("Pless Ctrl key and click on unselected names to add them to the deletion list\n"
                           "Press Ctrl key and click on a highlighted name to remove it from the deletion list"));

    connect(m_menu, &HotLabel::Click, this, &DeletionScreen::HotLabel1_Click);
    connect(m_selectAll, &HotLabel::Click, this, [this] { Set_All_Selected(true); });
    connect(m_clearAll, &HotLabel::Click, this, [this] { Set_All_Selected(false); });
    connect(m_delete, &HotLabel::Click, this, &DeletionScreen::Delete_Selected_Individuals);
    connect(m_group, &HotLabel::Click, this, &DeletionScreen::Delete_Group_Members);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex() in
    // code; that is why Fill_Group_Combos() calls Combo1_Click() itself. Choosing the same entry
    // again also emits it and so reloads the list.
    connect(m_combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    // The count follows the selection however it changes: clicks, Select all, Clear all, refills.
    connect(m_listView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_label5->setText(QString::number(Selected_Count())); });

    Fill_Group_Combos();
    Set_All_Selected(false);
}

// Reads the groups afresh and goes back to the entry for everyone. It is also run after a group is
// disbanded, when the former position may no longer belong to the same group.
void DeletionScreen::Fill_Group_Combos()
{
    m_groups = {QString::fromLatin1(kAllGroups)};
    kivo::AdoPair ado;
    ado.ado_Open(adminState().dataConnectionString, kivo::groups::selectAll(), QStringLiteral("ReadOnly"));
    try {
        for (const GroupEntry &group : kivo::groups::readAll(ado.rs()))
            m_groups << group.GroupName;
    } catch (const kivo::DbError &) {
        // After an ignored error only "All groups" is listed.
    }
    ado.ado_Close();
    m_combo1->clear();
    m_combo1->addItems(m_groups);
    m_combo1->setCurrentIndex(0);
    Combo1_Click();
}

// Loading comes first, because List_Names() shows what is in StudentList() and the caption depends
// on the new m_listed.
void DeletionScreen::Combo1_Click()
{
    const int position = m_combo1->currentIndex();
    Load_Individuals(position);
    List_Names();
    // Only a real group with nobody in it offers disbanding. With an empty database at position 0
    // the usual caption stays, as the entry for everyone is not a group.
    m_group->setCaption(m_listed == 0 && position > 0 ? QStringLiteral("Disband Group")
                                                      : QStringLiteral("Delete all from Group"));
}

// Replaces the contents of the shared StudentList(), so anything read from it earlier is gone. A
// choice of 0 loads everyone; any other is a combo position whose text is the group name.
void DeletionScreen::Load_Individuals(int choice)
{
    StudentListData &list = StudentList();
    list.clear();
    kivo::AdoPair ado;
    // The group name is passed as a parameter, so a quote in it cannot break the statement. NAMES
    // is not one of SQLite's built-in collations, so the connection has to provide it; it governs
    // both the group match and the order.
    if (choice == 0)
        ado.ado_Open(adminState().dataConnectionString,
                     QStringLiteral("SELECT * FROM People ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES"), QStringLiteral("Optimistic"));
    else
        ado.ado_Open(adminState().dataConnectionString,
                     QStringLiteral("SELECT * FROM People WHERE GroupName = ?group COLLATE NAMES "
                                    "ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES"),
                     QStringLiteral("Optimistic"), {{QStringLiteral("group"), m_combo1->itemText(choice)}});
    try {
        for (kivo::Recordset &rs = ado.rs(); !rs.eof(); rs.moveNext()) {
            StudentEntry entry;
            entry.StudentCode = rs.field(QStringLiteral("StudentCode")).toString();
            entry.Surname = rs.field(QStringLiteral("Surname")).toString();
            entry.Forename = rs.field(QStringLiteral("Forename")).toString();
            entry.DOB = rs.field(QStringLiteral("DOB")).toString();
            entry.GroupName = rs.field(QStringLiteral("GroupName")).toString();
            list.append(entry);
        }
    } catch (const kivo::DbError &) {
        // A recordset left unopened after an ignored error lists what was read.
    }
    ado.ado_Close();
    m_listed = list.count();
    // The group button is left out on purpose: with nobody listed it must still work, to disband
    // the group.
    const bool any = m_listed > 0;
    m_selectAll->setEnabled(any);
    m_clearAll->setEnabled(any);
    m_delete->setEnabled(any);
    if (!any)
        clearHint();
    m_label7->setText(QString::number(m_listed));
}

// Rebuilds the tree from StudentList() without querying. Clearing it destroys the old items, so no
// item pointer may be kept across this call.
void DeletionScreen::List_Names()
{
    m_listView1->clear();
    m_listView1->setColumnCount(4);
    m_listView1->setHeaderLabels({QStringLiteral("Surname"), QStringLiteral("Forename"), QStringLiteral("Group/Class"),
                                  QStringLiteral("User ID")});
    for (int c = 0; c < 4; ++c)
        m_listView1->setColumnWidth(c, kivo::twipsToPixels(kColumnTwips));
    const StudentListData &list = StudentList();
    // StudentList() counts from 1: three people are at(1) to at(3), hence the <= in the loop.
    for (int i = 1; i <= list.count(); ++i) {
        const StudentEntry &e = list.at(i);
        auto *item = new QTreeWidgetItem(m_listView1, {e.Surname, e.Forename, e.GroupName, e.StudentCode});
        // Deletion goes by the User ID the row carries, never by its position.
        item->setData(0, Qt::UserRole, e.StudentCode);
    }
    // The rows are new and none is selected, so this puts the count back to 0.
    m_label5->setText(QString::number(Selected_Count()));
}

// The label is set here as well as by the selection signal, since clearing an already empty
// selection changes nothing and need not emit it.
void DeletionScreen::Set_All_Selected(bool selected)
{
    if (selected)
        m_listView1->selectAll();
    else
        m_listView1->clearSelection();
    m_label5->setText(QString::number(Selected_Count()));
}

int DeletionScreen::Selected_Count() const
{
    return int(m_listView1->selectedItems().size());
}

// Deletes the people one by one over a single connection, so one failure does not stop the others.
// The list is then reloaded for the same group, and those who could not be deleted appear in it
// again.
void DeletionScreen::Delete_Selected_Individuals()
{
    const int n = Selected_Count();
    if (n == 0)
        return;
    if (!askYesNo(deletionQuestion(n), QStringLiteral("Deleting Records from Database - CAUTION!")))
        return;

    // The codes are copied out of the tree before any deletion, so the work no longer depends on
    // the rows or on the selection.
    QStringList codes;
    for (int row = 0; row < m_listView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_listView1->topLevelItem(row);
        if (item->isSelected())
            codes << item->data(0, Qt::UserRole).toString();
    }
    // Counts per person: if 2 of 5 deletions throw, failed is 2 and the other 3 people are gone.
    int failed = 0;
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        for (const QString &code : codes) {
            try {
                kivo::deletePupil(connection, code);
            } catch (const kivo::DbError &) {
                ++failed; // this person's rows all stay; go on with the next
            }
        }
    } catch (const kivo::DbError &) {
        // Errors from single deletions are caught inside the loop, so this is reached when the
        // connection cannot be opened. Nobody has been deleted then, and all the codes count as
        // failed.
        failed = int(codes.size());
    }

    Load_Individuals(m_combo1->currentIndex());
    List_Names();
    unsetCursor();
    if (failed > 0)
        failureBox(QStringLiteral("%1 individual(s) could not be deleted; they are still listed.").arg(failed));
}

// Acts on everyone listed, whatever is selected. With people listed it deletes them and returns;
// with none it goes on to offer disbanding, so one click never does both.
void DeletionScreen::Delete_Group_Members()
{
    // These are taken before the work starts, as reloading the list changes m_listed. Position 0
    // is passed on as a flag, because the text of that entry is not the name of a group.
    const int n = m_listed;
    const int position = m_combo1->currentIndex();
    const QString name = m_combo1->currentText();
    if (n > 0) {
        if (!askYesNo(deletionQuestion(n), QStringLiteral("Delete Pupils in Group")))
            return;
        int deleted = 0;
        try {
            kivo::Connection connection;
            connection.open(adminState().dataConnectionString);
            deleted = kivo::deletePupilsInGroup(connection, name, position == 0);
        } catch (const kivo::DbError &) {
            failureBox(QStringLiteral("The individuals could not be deleted; nothing was changed."));
            return;
        }
        if (deleted > 0) {
            Load_Individuals(position);
            List_Names();
        }
        return;
    }

    // Upper-casing makes the test ignore case, so "Universal" is recognised too. Neither name may
    // be disbanded, and the first is also what an empty database leads to.
    const QString upper = name.toUpper();
    if (upper == QLatin1String(kAllGroups) || upper == QLatin1String("UNIVERSAL"))
        return;
    if (!askYesNo(QStringLiteral("The group chosen is empty. Do you wish to disband the group?"),
                  QStringLiteral("Empty Group")))
        return;
    // A failure is reported, but the method still goes on to refill the combo box, so the choice
    // returns to everyone either way and the groups shown are those now in the database.
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        kivo::deleteGroup(connection, name);
    } catch (const kivo::DbError &) {
        failureBox(QStringLiteral("The group could not be disbanded."));
    }
    Fill_Group_Combos();
}

void DeletionScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}
