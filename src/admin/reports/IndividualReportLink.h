#pragma once

#include "scoring/Interpretation.h"
#include "scoring/PersonScores.h"

#include <QString>

#include <functional>

class QWidget;

// How the results page opens the individual report of the person it shows.
//
// "Print preview" on the results page fills ResultsPageFields from what the page shows and holds
// and calls openIndividualReport(page, fields). The report runs as a modal dialog over the page,
// which stays open underneath, and returns when the report closes; it reads no database and
// writes nothing back. The report page registers its opener once, beside the screens in
// registerAdminScreens():
//
//     setIndividualReportOpener([](QWidget *page, const ResultsPageFields &f) {
//         ReportPreviewDialog dialog(f, page);
//         dialog.exec();
//     });
//
// Until an opener is registered a modal notice box stands in for the report.
struct ResultsPageFields
{
    QString reportName;   // forename, one blank, surname (`Label5`)
    QString dateOfBirth;  // as stored, "dd/mm/yy" (`Label14`)
    QString ageText;      // `Age_In_Years_Months` or "n/a", untrimmed (`Label4`)
    QString testDate;     // the reasoning test's date, empty when none (`lblTestDate`)
    QString userId;       // `Label8`
    kivo::InterpretationLines lines; // `Label3(0)` to `Label3(3)`
    QString notes;        // `Compose_Notes` of the lines
    kivo::PersonScores scores;
    QString commentText;  // `CommentText`
};

using IndividualReportOpener = std::function<void(QWidget *resultsPage, const ResultsPageFields &fields)>;

// Replaces the opener; an empty one brings back the stand-in notice.
void setIndividualReportOpener(IndividualReportOpener opener);
// Runs the report modally over the page and returns when it has closed.
void openIndividualReport(QWidget *resultsPage, const ResultsPageFields &fields);
