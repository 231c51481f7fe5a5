#pragma once

#include "platform/ScreenBase.h"

#include <QString>

class HotLabel;
class QLabel;

// Archiving screen: save, load, clear and view copies of the working database.
class ArchivingScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ArchivingScreen(QWidget *parent = nullptr);

    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Save
    void HotLabel3_Click(); // View
    void HotLabel4_Click(); // Load
    void HotLabel5_Click(); // Clear
    void HotLabel6_Click(); // Finish viewing

    void Refresh_Student_Count();
    void Enable_Archive_Options();
    QString Create_Unique_Filename() const;
    void Load_Archived_Database();
    void Clear_Database();
    void View_Archived_Database();

private:
    // Asks the caution question and the password of Load and Clear; true when both were passed.
    // `wrongPasswordBox`: whether a wrong password is told (Clear) or passed over silently (Load).
    bool confirmDestructive(const QString &title, bool wrongPasswordBox);
    // The number of People rows of the working database (whatever is being viewed).
    qint64 workingPersonCount() const;
    // Viewing mode ends without a message (before a Load or Clear replaces the working database).
    void leaveViewingMode();
    void showCount();
    QString openArchiveDialog();

    HotLabel *m_save;
    HotLabel *m_load;
    HotLabel *m_clear;
    HotLabel *m_view;
    HotLabel *m_finish;
    QLabel *m_count;
};
