/*
 * Gives the results page an opener that copies the page's fields, together with the installation's
 * institution and the current date, into a report preview that runs modally over that page.
 */
#include "admin/reports/IndividualReportOpener.h"

#include "admin/core/AdminState.h"
#include "admin/reports/IndividualReportLink.h"
#include "admin/reports/ReportPreviewDialog.h"
#include "platform/Clock.h"

IndividualReportInputs individualReportInputs(const ResultsPageFields &fields)
{
    IndividualReportInputs in;
    in.institution = adminState().institution;
    in.personName = fields.reportName;
    in.dateOfBirth = fields.dateOfBirth;
    in.ageText = fields.ageText;
    in.testDate = fields.testDate;
    in.userId = fields.userId;
    in.lines = fields.lines;
    in.scores = fields.scores;
    in.commentText = fields.commentText;
    in.printedOn = kivo::Clock::today();
    return in;
}

void registerIndividualReport()
{
    setIndividualReportOpener([](QWidget *resultsPage, const ResultsPageFields &fields) {
        // The dialog lives on the stack and exec() blocks, so the page waits beneath it until the
        // preview closes.
        ReportPreviewDialog dialog(individualReportInputs(fields), resultsPage);
        dialog.exec();
    });
}
