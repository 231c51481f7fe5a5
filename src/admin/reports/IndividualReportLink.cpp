/*
 * Keeps one replaceable function that shows the individual report, and puts up a notice box while
 * none is registered.
 */
#include "admin/reports/IndividualReportLink.h"

#include "platform/Prompt.h"

namespace {

IndividualReportOpener &opener()
{
    // Built on the first call, so it exists even if an opener is registered during static
    // initialisation.
    static IndividualReportOpener registered;
    return registered;
}

} // namespace

void setIndividualReportOpener(IndividualReportOpener o)
{
    opener() = std::move(o);
}

void openIndividualReport(QWidget *resultsPage, const ResultsPageFields &fields)
{
    if (opener()) {
        opener()(resultsPage, fields);
        return;
    }
    kivo::Prompt::message(QStringLiteral("The print preview of the individual report is not available in this version."),
                          kivo::PromptButtons::Ok, kivo::PromptIcon::Information,
                          QStringLiteral("KIVO Vavu Report Print Preview"));
}
