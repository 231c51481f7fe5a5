#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kivo {

// Where the working database lives. One rule for the shell and both modules, so that all three
// always work on the same file: the folder named by product.ini [SETTINGS] database_sharepath
// when the working database is in it, otherwise the default data folder under the common
// application-data folder.
struct DataFolder
{
    enum class Reason {
        ShareHoldsDatabase,   // the share is used
        ShareEmpty,           // key present but empty: default folder, nothing to say
        ShareWithoutDatabase, // share named, no working database there: default folder
        KeyMissing,           // product.ini has no database_sharepath: default folder
        IniMissing,           // no product.ini in the program folder: default folder
        IniUnreadable,        // product.ini exists but cannot be read: default folder
        CommonFolderMissing,  // the common application-data folder does not exist: no data folder
    };

    Reason reason = Reason::CommonFolderMissing;
    QString iniPath;              // the product.ini looked at (as found, or where it should be)
    QString shareSetting;         // database_sharepath as written (empty when missing)
    QString shareFolder;          // the share with its trailing "/", empty when none is named
    QString commonFolder;         // the common application-data folder, no trailing "/"
    QString defaultFolder;        // common folder + the product's sub-path, with trailing "/"
    QString dataFolder;           // the folder in use, with trailing "/"; empty when CommonFolderMissing
    QString workingDatabasePath;  // dataFolder + KIVORuzaData.mdb
    QString templatePath;         // dataFolder + KIVORuzaEmptyDatabase.mdb
    QString imageDatabasePath;    // dataFolder + image_database.mdb
    QString archivesFolder;       // the share itself (with "/"), or defaultFolder + "archives" (no "/")

    bool usesShare() const { return reason == Reason::ShareHoldsDatabase; }
    bool found() const { return reason != Reason::CommonFolderMissing; }
    // The two modules warn before falling back when a share was named without the database,
    // and when the key or product.ini is missing, but not when the key is empty (nor when
    // product.ini cannot be read: that has a box of its own).
    bool moduleWarns() const;
};

inline constexpr char kWorkingDatabaseName[] = "KIVORuzaData.mdb";
inline constexpr char kTemplateDatabaseName[] = "KIVORuzaEmptyDatabase.mdb";
inline constexpr char kImageDatabaseName[] = "image_database.mdb";
// Below the common application-data folder.
inline constexpr char kDataSubPath[] = "Vamor Research/KIVO Vavu/5.0/";

// Reads programFolder/product.ini and settles the data folder. Shows nothing; the caller shows
// its own boxes from the result.
DataFolder resolveDataFolder(const QString &programFolder);
// The same with product.ini already read (shareSetting std::nullopt: key missing) and the common
// folder given.
DataFolder resolveDataFolder(const QString &iniPath, bool iniFound,
                             const std::optional<QString> &shareSetting, const QString &commonFolder);

// The product.ini of a program folder (matched without regard to case), or where it would be.
QString productIniPath(const QString &programFolder);

// The two modules' warning before they fall back to the default folder; names the real default
// folder and the file that is really looked for.
QString moduleWarningText(const DataFolder &folder);
// The title of that box ("Warning", critical icon, OK).
inline constexpr char kModuleWarningTitle[] = "Warning";

// The box texts when the common folder cannot be used: it is not there, or no absolute folder
// can be named at all.
inline constexpr char kFolderDoesNotExist[] = "Folder Does Not Exist";
inline constexpr char kFolderNotValid[] = "Folder Not Valid on this OS";
// Which of the two applies to a common folder; empty when it can be used.
QString commonFolderProblem(const QString &commonFolder);

// A box that a module shows once its data folder is settled.
struct FolderBox
{
    QString title; // empty: the program's own title
    QString text;
    bool critical = false;
};
// The boxes in the order shown: "Error Reading INI File - ..." (titled "Error") when product.ini
// is there but cannot be read, the folder problem when there is no data folder (the module then
// ends), or the warning before the module falls back to the default folder.
QList<FolderBox> moduleFolderBoxes(const DataFolder &folder, const QString &programName);

} // namespace kivo
