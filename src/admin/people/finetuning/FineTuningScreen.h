#pragma once

#include "platform/ScreenBase.h"

#include <QList>
#include <QString>

#include <array>

class DobPicker;
class HotLabel;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;

// Correcting a person's names, date of birth and gender, and releasing completed tests to be
// taken again.
class FineTuningScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    enum RetestValue : qint16 { NotAttempted = 0, Completed = 1, MarkedForRetest = 2 };

    explicit FineTuningScreen(QWidget *parent = nullptr);

    void Timer1_Timer();
    void Load_All_Students();
    void Combo1_Click();
    void Show_Individual(int index);
    void Set_DOB_Lists(int index);
    void Enable_Detail_Editing();
    void Undo_Detail_Changes(int index);
    void Save_Personal_Details(int index);
    bool Invalid_Name_Entered();
    qint16 Show_Test_Status(int index);
    void Begin_Retest_Edit(int index);
    void Undo_Retest_Changes(int index);
    void Save_Retest_Flags(int index);
    void Image1_Click(int k);
    void HotLabel1_Click(); // Menu

    int currentIndex() const { return m_current; }
    qint16 retestState(int k) const { return m_retest[size_t(k)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBall(int k, RetestValue look);

    QComboBox *m_combo1;
    QLineEdit *m_text1; // User ID
    QLineEdit *m_text3; // surname
    QLineEdit *m_text4; // forename(s)
    QLineEdit *m_text5; // hidden: "M" or "F"
    QComboBox *m_combo2;
    QComboBox *m_combo3;
    QComboBox *m_combo4;
    QComboBox *m_combo5;
    HotLabel *m_editDetails;
    HotLabel *m_undoDetails;
    HotLabel *m_saveDetails;
    QGroupBox *m_frame4;
    HotLabel *m_editRetest;
    HotLabel *m_undoRetest;
    HotLabel *m_saveRetest;
    std::array<QLabel *, 5> m_balls{};
    QGroupBox *m_frame5;
    QFrame *m_shape1;
    QLabel *m_notAttemptedCaption;
    HotLabel *m_menu;
    QTimer *m_timer1;
    DobPicker *m_picker;

    int m_current = 0;
    std::array<qint16, 5> m_retest{};
    // Kept for Undo.
    QString m_keptCode, m_keptDob, m_keptSurname, m_keptForename, m_keptSex;
    // The stored date of birth could not be shown by the lists; it is kept unless a date is chosen.
    bool m_dobShown = true;
    bool m_dobChosen = false;
};
