/*
 * Connects screen names with the classes behind them. The set-up supplies the fallback screen and
 * the step back to the menu shell, then the registrations add factories that build a new screen
 * without a parent when called. The start window asks for "frmMenu" and the main menu's button
 * table asks for the "Form" names, so the strings have to agree in all three places.
 */
#include "admin/core/AdminScreens.h"

#include "platform/Navigation.h"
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
#include "admin/core/AdminState.h"
#include "admin/core/PlaceholderScreen.h"
#include "common/launch/ModuleLaunch.h"

void registerAdminScreens()
{
    // Must have run before AdminStartWindow::Form_Load, which on a refused launch calls
    // endProgram(true) and relies on the second callback to start the shell.
    Navigation::setUp([](const QString &name) -> kivo::ScreenBase * { return new PlaceholderScreen(name); },
                      [](bool returnToShell) {
                          // Start-up failures pass false, and the program then ends without the
                          // shell.
                          if (returnToShell)
                              kivo::returnToShell(adminState().programFolder, adminState().launch);
                      });
    Navigation::registerScreen(QStringLiteral("frmMenu"), [] { return new MainMenu; });
    Navigation::registerScreen(QStringLiteral("Form2"), [] { return new SettingsScreen; });
    Navigation::registerScreen(QStringLiteral("Form10"), [] { return new RegistrationScreen; });
    Navigation::registerScreen(QStringLiteral("Form60"), [] { return new ArchivingScreen; });
    Navigation::registerScreen(QStringLiteral("Form20"), [] { return new SecurityScreen; });
    Navigation::registerScreen(QStringLiteral("Form5"), [] { return new ResultsScreen; });
    registerIndividualReport();
    Navigation::registerScreen(QStringLiteral("Form36"), [] { return new ScoresSummaryScreen; });
    Navigation::registerScreen(QStringLiteral("Form9"), [] { return new DeletionScreen; });
    Navigation::registerScreen(QStringLiteral("Form15"), [] { return new FineTuningScreen; });
    Navigation::registerScreen(QStringLiteral("Form41"), [] { return new ImportScreen; });
}
