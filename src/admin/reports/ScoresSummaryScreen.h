#pragma once

#include "platform/ScreenBase.h"
#include "scoring/BatchScoring.h"

#include <QList>

class QLabel;
class QTimer;

namespace kivo {
class SpreadsheetGrid;
}

// Scores summary: everybody registered on one grid, scored and ordered by risk figure.
class ScoresSummaryScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ScoresSummaryScreen(QWidget *parent = nullptr);

    // Runs once, a second after the screen has loaded: reads, scores, orders and fills the grid.
    void Timer1_Timer();
    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Print

    void Load_Students();
    // False (with a box shown) when the scores could not be worked out.
    bool Compute_All_Scores();
    void Do_Pupil_Risk_Ordering();
    void Sort_By_Risk();

    void Fill_And_Colour_Cell(int col, int rating);
    void Fill_Cell_Score(int col, int category, QChar kind);
    void Fill_Risk_Column(int col, const QString &riskText);
    void Fill_Date_Column(int col, const QString &dateText);
    void Fill_Centile_Cell(int col, int value);

    void Return_To_Menu() { HotLabel1_Click(); }
    void Print_Summary() { HotLabel2_Click(); }

    int completedCount() const { return m_completed; }
    const kivo::BatchState &batch() const { return m_batch; }

private:
    void fillCell(int col, const QString &text, const QColor &back);
    void placeHeadings();
    void fitNameColumn();

    kivo::SpreadsheetGrid *m_grid;
    QLabel *m_label1;
    QLabel *m_label3 = nullptr; // "Scores" over WR to Mem
    QLabel *m_label4 = nullptr; // "Reasoning" over NVR and VR
    QLabel *m_label5;
    QTimer *m_timer1;
    int m_completed = 0;
    int m_nameWidth = 0; // the name column's own width, as printed
    QList<int> m_displayOrder; // entry i: the person-list position (from 1) shown in grid row i + 1
    kivo::BatchState m_batch;
};
