#include "admin/core/AdminScreens.h"

#include "admin/core/AdminNavigation.h"
#include "admin/core/SettingsScreen.h"
#include "admin/core/MainMenu.h"
#include "admin/core/registration/RegistrationScreen.h"
#include "admin/people/archives/ArchivingScreen.h"
#include "admin/people/security/SecurityScreen.h"
#include "admin/reports/IndividualReportOpener.h"
#include "admin/reports/ResultsScreen.h"
#include "admin/reports/ScoresSummaryScreen.h"
#include "admin/people/import/ImportScreen.h"
#include "admin/people/delete/DeletionScreen.h"
#include "admin/people/finetuning/FineTuningScreen.h"

void registerAdminScreens()
{
    AdminNavigation::registerScreen(QStringLiteral("frmMenu"), [] { return new MainMenu; });
    AdminNavigation::registerScreen(QStringLiteral("Form2"), [] { return new SettingsScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form10"), [] { return new RegistrationScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form60"), [] { return new ArchivingScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form20"), [] { return new SecurityScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form5"), [] { return new ResultsScreen; });
    registerIndividualReport();
    AdminNavigation::registerScreen(QStringLiteral("Form36"), [] { return new ScoresSummaryScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form9"), [] { return new DeletionScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form15"), [] { return new FineTuningScreen; });
    AdminNavigation::registerScreen(QStringLiteral("Form41"), [] { return new ImportScreen; });
}
