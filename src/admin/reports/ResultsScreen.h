#pragma once

#include "admin/reports/CommentEditor.h"
#include "platform/ScreenBase.h"
#include "scoring/Interpretation.h"
#include "scoring/PersonScores.h"
#include "scoring/ScoreLoader.h"

#include <array>
#include <optional>

class HotLabel;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

struct ResultsPageFields;

// Results page ("Reports Module"): one registered person at a time, chosen from the list, with the
// three rating bars, the two reasoning charts, the interpretation lines and the probability of
// dyslexia; opens the individual report and the comment editor. The only thing it writes is the
// person's comment.
class ResultsScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ResultsScreen(QWidget *parent = nullptr);

    // Runs once, a second after the page has loaded: fills the list and shows the first person.
    void Timer1_Timer();
    void Combo1_Click(int listIndex);
    void Command3_Click(); // "<"
    void Command4_Click(); // ">"
    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Print preview
    void HotLabel3_Click(); // Add comment

    // Index: the person's position in the person list, from 1.
    void Score_Next_Student(int index);
    void ClearBars();
    void DoModule(int index);
    void BarCharts();
    void NewBars();
    void IQ_Chart();
    void VIQ_Chart();
    void RatingDescription(int index);
    void Load_Comment(int index);
    void Save_Comment(int index);

    // The list index of the person shown, -1 while nobody is.
    int currentPosition() const { return m_current; }
    const kivo::PersonScores &scores() const { return m_scores; }
    const CommentState &commentState() const { return m_comment; }
    // What the individual report reads from the page for the person shown.
    ResultsPageFields reportFields() const;

private:
    void reasoningChart(const std::array<QFrame *, 5> &squares, const std::array<QLabel *, 5> &labels, int category,
                        const QColor &fill);

    QComboBox *m_combo1;
    QTimer *m_timer1;
    std::array<QFrame *, 3> m_shape4{}; // rating bars: Word Recognition, Word Construction, Working Memory
    std::array<QFrame *, 5> m_shape3{}; // non-verbal squares, level 1 .. 5
    std::array<QFrame *, 5> m_shape5{}; // verbal squares
    std::array<QLabel *, 5> m_nonVerbalLabels{};
    std::array<QLabel *, 5> m_verbalLabels{};
    std::array<QLabel *, 4> m_label3{}; // interpretation lines
    QLabel *m_label1;  // name
    QLabel *m_label8;  // User ID
    QLabel *m_label2;  // probability
    QLabel *m_label22; // "Probability of dyslexia:"
    QLabel *m_label5;  // hidden: forename surname
    QLabel *m_label14; // hidden: date of birth as stored
    QLabel *m_label4;  // hidden: age text
    QLabel *m_lblTestDate; // hidden: test date
    HotLabel *m_addComment;
    HotLabel *m_printPreview;

    int m_current = -1;
    kivo::PersonScores m_scores;
    kivo::InterpretationLines m_lines;
    CommentState m_comment;
    bool m_commentUnsaved = false; // the last save of the comment failed
    std::optional<kivo::ScoringTables> m_tables;
};
