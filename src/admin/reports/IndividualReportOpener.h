#pragma once

#include "admin/reports/IndividualReport.h"

struct ResultsPageFields;

// What the individual report prints of the person on the results page, with the institution of
// this installation and today's date.
IndividualReportInputs individualReportInputs(const ResultsPageFields &fields);

// Makes the results page's "Print preview" open the report preview over the page.
void registerIndividualReport();
