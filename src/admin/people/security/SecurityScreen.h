#pragma once

#include "platform/ScreenBase.h"

class HotLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace kivo {
class SpreadsheetGrid;
}

// Security settings: the groups of KIVO_Groups and each person's group, password and login
// settings, with a printable sheet of everybody's settings.
class SecurityScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit SecurityScreen(QWidget *parent = nullptr);

    void Timer1_Timer();
    void Load_Everyone_Afresh();
    void Populate_SpreadSheet(int n);
    void Fill_Group_Combos();
    void Fill_Groups(int k);
    void Fill_Student_Settings(int i);
    void Add_New_Group();
    void Rename_Group();
    void Disband_Group();
    void Update_Group_Settings();
    void Update_Student_Settings();
    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Print

    kivo::SpreadsheetGrid *sheet() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    void personChosen(int index);
    void updateRenameEnabling();
    void updateDisbandEnabling();
    QString groupUpdateHint() const;

    kivo::SpreadsheetGrid *m_grid;
    QLabel *m_count;
    QComboBox *m_combo1; // persons
    QComboBox *m_combo2; // group settings
    QComboBox *m_combo3; // the person's group
    QComboBox *m_combo4; // rename from
    QComboBox *m_combo5; // disband
    QLineEdit *m_text2;  // password
    QLineEdit *m_text3;  // new name
    QLineEdit *m_text4;  // added name
    QRadioButton *m_option[9] = {}; // Option1..Option8 by their numbers
    HotLabel *m_menu;
    HotLabel *m_print;
    HotLabel *m_add;
    HotLabel *m_change;
    HotLabel *m_disband;
    HotLabel *m_groupUpdate;
    HotLabel *m_personUpdate;
    QTimer *m_timer1;

    int m_groupCount = 1;
    int m_registered = 0;
    int m_currentPerson = 1;
    bool m_passwordEdited = false;
    bool m_loaded = false; // the persons were read from the database by the last reload
};
