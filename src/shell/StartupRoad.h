#pragma once

#include <QString>

// The shell's start-up procedures: date check, product settings, data folder, password list,
// password check and the write test before a module starts. No widgets; the boxes go through
// kivo::Prompt.
namespace StartupRoad {

// True when the user's short date format reads day first (dd/MM/yy, dd/MM/yyyy, d/MM/yy or
// d/MM/yyyy, any case); otherwise shows why and returns false.
bool CheckDateFormat();
// The text of CheckDateFormat's box for a format and a country.
QString dateFormatMessage(const QString &format, const QString &country);
inline constexpr char kDateFormatTitle[] = "Date format setting not suitable on this computer";

// The common application-data folder. When there is none the box says why and the program ends.
QString GetAllUsersDataFolder();

// Reads product.ini into the settings object, settles the data folder (through the resolver
// shared with the modules) and copies the empty template to a missing working database in the
// default folder. Raises a kivo::TracedError with its trace line.
void GetInitialisationData();
// The "Warning" box's text when a named share lacks the working database (or no share is named).
QString shareWarningText(const QString &sharePath);

// Reads the product's password list from Customer_Details; true when the row was found.
// Raises a kivo::TracedError with its trace line.
bool GetRegistrationData();

// "True" when the typed text is accepted by an entry of the password list, else "False".
QString CheckPassword(const QString &typed);

// Writes "test.txt" with one line "TEST" into the data folder; false after a box saying why.
bool CheckFolderPermissions();
// The folder that CheckFolderPermissions writes into, with its trailing "/".
QString probeFolder();

} // namespace StartupRoad
