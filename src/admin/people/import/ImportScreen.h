#pragma once

#include "admin/people/import/ImportRules.h"
#include "platform/ScreenBase.h"

#include <QByteArray>

class HotLabel;
class QLineEdit;
class QProgressBar;

namespace kivo {
class SpreadsheetGrid;
}

// Import of individuals from a comma-separated file: a preview that checks every line and shows
// the valid records, then the import of the whole file, all of it or nothing.
class ImportScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ImportScreen(QWidget *parent = nullptr);

    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Preview file
    void HotLabel3_Click(); // Import all
    void HotLabel4_Click(); // Print out

    void Fill_Spread(const QString &surname, const QString &forename, const QString &sex, const QString &dob,
                     const QString &userId, const QString &password, const QString &group, int row);
    void ImportPupils(const QString &fileName);

    static QString caption();

private:
    void clearSpread();
    void warn(const QString &text, int icon);

    kivo::SpreadsheetGrid *m_grid;
    QProgressBar *m_progressBar1;
    QLineEdit *m_text1; // hidden: the previewed file
    HotLabel *m_menu;
    HotLabel *m_preview;
    HotLabel *m_importAll;
    HotLabel *m_print;

    kivo::ImportScan m_scan;   // of the last preview
    QByteArray m_fingerprint;  // of the file as previewed
};
