#pragma once

#include "common/launch/LaunchArguments.h"

#include <QString>

#include <optional>

// What the start-up of the administration program sets up and the screens share for the rest of
// the run. Only the archiving screen changes the data connection string and the viewing flag;
// only the settings page changes the administrator password and the print-own-report flag.
struct AdminState
{
    QString programFolder;         // the folder of the program file
    QString workingDatabasePath;
    QString templatePath;
    QString archivesFolder;
    QString dataConnectionString;  // "Provider=...;Data Source=" + the database in use
    bool viewing = false;          // an archived database is open for viewing only

    QString institution;           // of the product's Customer_Details row, trimmed
    QString adminPassword;         // as stored (a salted hash, or clear text in old databases), trimmed
    bool printOwnReport = false;   // "Individual may print own report"

    // The person count of the person list; empty until the main menu has first counted.
    std::optional<int> personCount;

    kivo::LaunchArguments launch;
};

AdminState &adminState();
// Back to the values before start-up (tests start each case afresh).
void resetAdminState();

inline constexpr char kDisplayName[] = "KIVO Vavu";
