#pragma once

#include "scoring/Interpretation.h"
#include "scoring/PersonScores.h"

#include <QDate>
#include <QString>

namespace kivo {
class ReportSurface;
}

// What the individual report prints, as the results page shows it; the report reads no database.
struct IndividualReportInputs
{
    QString institution;
    QString personName;  // forename, one blank, surname
    QString dateOfBirth; // as stored
    QString ageText;     // as the results page shows it; trimmed on the page
    QString testDate;
    QString userId;
    kivo::InterpretationLines lines; // the four interpretation lines, empty ones included
    kivo::PersonScores scores;
    QString commentText;
    QDate printedOn;
};

// The four preference boxes of the report screen.
struct ReportPreferences
{
    bool guidance = true;     // Check3
    bool comments = true;     // Check4
    bool pageBorder = true;   // Check1
    bool reasoningBar = true; // Check2
};

// The one-page individual report, composed on a report surface. Places in twips from the top-left
// margin; W is the paper width.
class IndividualReport
{
public:
    IndividualReport(kivo::ReportSurface &viewer, const IndividualReportInputs &inputs, const ReportPreferences &prefs);

    // A4 portrait, margins 720, 720, 720 and 1080, line spacing 100 %.
    void Initialize();
    // The whole page, from the start of the document to its end.
    void DrawPages();

    void Set_Header_Footer_And_Title();
    void Draw_Pupil_InfoTable();
    void Draw_Dotted_Grid(int x, int y, int width, int height);
    void DrawThreeBars(int x, int y);
    void Draw_Reasoning_Panel(int x, int y, int width, int height);
    void Draw_Reasoning_Bar(int x, int y, int category, const QString &colourName, int labelOffset);
    void Draw_Bar_Label(int x, int y, const QString &text, const QString &colourName);
    void Display_Dyslexia_Probability(int x, int y, const QString &probability);
    void Draw_Guidance_Text(int x, int y);
    void Comments_Paragraph_New(int x, int y, double fontSize);
    void Disclaimer(int x, int y);

    // The product's full title on the title line.
    static QString fullTitle();
    // The comment as printed: cut at its last whole line above the rule at the foot of the page,
    // that line ending in "..." when the comment goes on.
    static QString fittedComment(const QString &text, double fontSize);

private:
    int W() const;

    kivo::ReportSurface &m_viewer;
    const IndividualReportInputs &m_in;
    const ReportPreferences &m_prefs;
};
