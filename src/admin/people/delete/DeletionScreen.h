#pragma once

#include "platform/ScreenBase.h"

#include <QStringList>

class HotLabel;
class QComboBox;
class QLabel;
class QTreeWidget;

// Deleting chosen individuals with all their rows, everybody of one group, or an empty group.
class DeletionScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit DeletionScreen(QWidget *parent = nullptr);

    void Fill_Group_Combos();
    void Load_Individuals(int choice);
    void List_Names();
    void Set_All_Selected(bool selected);
    int Selected_Count() const;
    void Delete_Selected_Individuals();
    void Delete_Group_Members();

    void Combo1_Click();
    void HotLabel1_Click(); // Menu

    // The group list: entry 0 "ALL GROUPS", then the groups in table order.
    QStringList groupList() const { return m_groups; }
    int personsListed() const { return m_listed; }

private:
    QTreeWidget *m_listView1;
    QComboBox *m_combo1;
    QLabel *m_label5; // number selected
    QLabel *m_label7; // number of individuals in the choice
    HotLabel *m_selectAll;
    HotLabel *m_clearAll;
    HotLabel *m_delete;
    HotLabel *m_group;
    HotLabel *m_menu;

    QStringList m_groups;
    int m_listed = 0;
};
