/*
 * Prepares everything the shell needs before its menu can work: it checks the date format, reads
 * product.ini, settles which database to use, loads the password list and tests that the data
 * folder can be written to. Results go into shellState() and the settings object it points to,
 * which must be set beforehand. GetInitialisationData has to precede GetRegistrationData, which
 * needs its connection string, and the write test, which needs its folders. The two loading
 * functions add their trace to errors and rethrow them; the date and write tests show a message
 * and return false.
 */
#include "shell/StartupRoad.h"

#include "common/Password.h"
#include "common/datafolder/DataFolder.h"
#include "library/ApplicationSetting.h"
#include "library/SimpleADO.h"
#include "library/TracedError.h"
#include "platform/CommonAppData.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "shell/LocaleInfo.h"
#include "shell/ShellState.h"
#include "common/ProductRow.h"
#include "platform/db/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StartupRoad {

namespace {

const QString source = QString::fromLatin1(kProgramName);

// Turns a missing settings object into error 91, which can be reported, where using the null
// pointer would crash.
kivo::ApplicationSetting &setting()
{
    if (!shellState().setting)
        throw kivo::standardError(91, source); // no settings object
    return *shellState().setting;
}

// Copies the template to a missing working database. QFile::copy writes a temporary file and
// renames it, so a failed copy leaves no half-written database, and it never replaces a file.
void copyTemplate(const QString &templatePath, const QString &databasePath)
{
    // QFile::copy creates no folders, so the target folder must already exist. Testing the folder
    // and the template first gives each its own error, 76 and 53, and leaves 75 for a copy that
    // fails in another way.
    if (!QFileInfo(QFileInfo(databasePath).path()).isDir())
        throw kivo::standardError(76, source);
    if (!QFileInfo(templatePath).isFile())
        throw kivo::standardError(53, source);
    if (!QFile::copy(templatePath, databasePath))
        throw kivo::standardError(75, source);
}

// A setting that product.ini may leave out.
QString settingOr(const QString &value, const char *fallback)
{
    // Covers both forms of a missing value: a key that is present but empty, and the "Not Found"
    // that read() gives for an absent one.
    return (value.isEmpty() || value == QLatin1String("Not Found")) ? QString::fromLatin1(fallback) : value;
}

} // namespace

QString dateFormatMessage(const QString &format, const QString &country)
{
    QString text = QStringLiteral("This software needs your computer to be configured to use a Short Date Format "
                                  "of either dd/MM/yy or dd/MM/yyyy.\n\n");
    text += QStringLiteral("It is currently set to ") + format + QStringLiteral(".\n\n");
    // The comparison is exact, so any other country name, an empty one included, adds the advice
    // about changing the region.
    if (country != QLatin1String("United Kingdom")) {
        text += QStringLiteral("Your computer's configured regional setting is ") + country + QStringLiteral(".\n\n");
        text += QStringLiteral("If you cannot choose a suitable Short Date Format in your region you could consider "
                               "changing your region to 'English (United Kingdom)' on your computer - this this will "
                               "allow you to alter the Short Date Style to a suitable one.\n\n");
    }
    text += QStringLiteral("Please alter the appropriate settings in your desktop's region and language (locale) "
                           "settings.");
    return text;
}

bool CheckDateFormat()
{
    const QString country = LocaleInfo::GetLocaleValue(LocaleInfo::LOCALE_USER_DEFAULT, LocaleInfo::LOCALE_SCOUNTRY);
    const QString format = LocaleInfo::GetLocaleValue(LocaleInfo::LOCALE_USER_DEFAULT, LocaleInfo::LOCALE_SSHORTDATE);
    // Upper case makes the comparison ignore letter case. A one-letter day passes too: d/MM/yyyy
    // becomes D/MM/YYYY and is accepted, while MM/dd/yyyy and dd-MM-yyyy are refused.
    const QString upper = format.toUpper();
    if (upper == QLatin1String("DD/MM/YY") || upper == QLatin1String("DD/MM/YYYY") || upper == QLatin1String("D/MM/YY")
        || upper == QLatin1String("D/MM/YYYY"))
        return true;
    kivo::Prompt::message(dateFormatMessage(format, country), kivo::PromptButtons::Ok, kivo::PromptIcon::Critical,
                          QString::fromLatin1(kDateFormatTitle));
    return false;
}

QString GetAllUsersDataFolder()
{
    const QString folder = kivo::commonAppDataFolder();
    const QString problem = kivo::commonFolderProblem(folder);
    // An empty problem text means the folder can be used. Otherwise the text is shown and the
    // program ends, so the caller never receives an unusable folder.
    if (problem.isEmpty())
        return folder;
    kivo::Prompt::message(problem);
    endProgramNow(1);
}

// Reads the default folder from shellState().data, so it gives the right text only after
// resolveDataFolder has filled that in.
QString shareWarningText(const QString &sharePath)
{
    QString text = QStringLiteral("Please check that the file ") + QLatin1String(kivo::kWorkingDatabaseName)
        + QStringLiteral(" is in the folder ") + sharePath + QLatin1Char('\n');
    text += QStringLiteral("Otherwise I will always use the database in the the default path:\n");
    text += shellState().data.defaultFolder + QStringLiteral(".\n\n");
    text += QStringLiteral("To avoid this message and use the default path please edit the file \n");
    text += kivo::productIniPath(shellState().programFolder);
    text += QStringLiteral(" so there is nothing after the equals sign in 'database_sharepath='");
    return text;
}

void GetInitialisationData()
{
    try {
        ShellState &s = shellState();
        kivo::ApplicationSetting &set = setting();
        const QString common = GetAllUsersDataFolder();

        // product.ini is read once per start; a missing file, section or key reads "Not Found".
        const QString iniPath = kivo::productIniPath(s.programFolder);
        const std::optional<kivo::IniFile> ini = kivo::IniFile::load(iniPath);
        const auto read = [&](const char *section, const char *key) {
            std::optional<QString> value;
            if (ini)
                value = ini->value(QLatin1String(section), QLatin1String(key));
            return value.value_or(QStringLiteral("Not Found"));
        };

        bool numeric = false;
        // Only whether the text is a whole number matters; the value is dropped. "Not Found" is no
        // number, so a missing file, section or key ends here as error 13, before any setting is
        // stored.
        read("SETUP", "productid").trimmed().toInt(&numeric);
        if (!numeric)
            throw kivo::standardError(13, source);

        set.setAdminPDF(read("SETTINGS", "adminpdf"));
        set.setGuidePDF(read("SETTINGS", "guidepdf"));
        set.setVersion(read("SETTINGS", "versionnumber"));
        s.websiteAddress = settingOr(read("SETTINGS", "website"), kDefaultWebsite);
        s.readerAddress = settingOr(read("SETTINGS", "pdfreaderaddress"), kDefaultReaderAddress);
        s.launch = kivo::LaunchArguments::fromIni(ini ? &*ini : nullptr);
        set.setBaseDirectory(s.programFolder);

        // The database names and the data sub-path are the fixed ones of the shared resolver, so
        // that the shell and both modules always work on the same files. A missing share key is
        // told apart from an empty one; one character counts as none.
        std::optional<QString> share;
        // Read without the read() helper, whose "Not Found" would hide the difference between a
        // missing key and an empty one.
        if (ini)
            share = ini->value(QStringLiteral("SETTINGS"), QStringLiteral("database_sharepath"));
        // A lone "/" has size 1 and becomes an empty text, while a missing key stays unset and is
        // passed on as such.
        if (share && share->trimmed().size() < 2)
            share = QString();
        s.data = kivo::resolveDataFolder(iniPath, ini.has_value(), share, common);

        set.setDatabaseFilename(s.data.workingDatabasePath);
        set.setEmptyDatabaseFilename(s.data.templatePath);
        // A database on the share is used as it stands. The warning and the copying of the
        // template concern only the local database.
        if (!s.data.usesShare()) {
            // A missing key reads "Not Found", which names no folder.
            if (s.data.reason == kivo::DataFolder::Reason::ShareWithoutDatabase
                || s.data.reason == kivo::DataFolder::Reason::KeyMissing)
                kivo::Prompt::message(shareWarningText(share ? s.data.shareFolder : QStringLiteral("Not Found/")),
                                      kivo::PromptButtons::Ok, kivo::PromptIcon::Critical,
                                      QStringLiteral("Warning"));
            // An existing database is left alone; the template is copied only on a start that
            // finds none.
            if (!QFileInfo(set.DatabaseFilename()).isFile())
                copyTemplate(set.EmptyDatabaseFilename(), set.DatabaseFilename());
        }

        set.setAdministrationModule(read("SETTINGS", "administration"));
        set.setAssessmentModule(read("SETTINGS", "assessment"));
        // Built from the file name stored above, so it must follow setDatabaseFilename.
        set.setConnectionString(kivo::connectionStringFor(set.DatabaseFilename()));
        set.setHostApplicationName(QLatin1String(kDisplayName) + QStringLiteral(" Menu"));
    } catch (const ProgramEnded &) {
        // Passed on unchanged so that runShellRoad can recognise it; the handler below would turn
        // it into an ordinary error and show a box.
        throw;
    } catch (...) {
        kivo::rethrowTraced(shellTrace("modCode", "GetInitialisationData"));
    }
}

bool GetRegistrationData()
{
    try {
        kivo::ApplicationSetting &set = setting();
        kivo::SimpleADO ado;
        ado.OpenConnection(set.ConnectionString());
        ado.OpenRecordset(kivo::productRow::select(), kivo::SimpleADO::adOpenForwardOnly, 1,
                          kivo::productRow::parameters());
        // No product row is not an error: the function returns false and leaves the password list
        // untouched. A row whose password field is null is one, and raises error 94.
        if (ado.RecordCount() == 0)
            return false;
        const QVariant stored = ado.Recordset()->field(QStringLiteral("Admin_Password"));
        if (stored.isNull())
            throw kivo::TracedError(94, source, QStringLiteral("Invalid use of Null"));
        set.setPasswordList(stored.toString().trimmed());
        return true;
    } catch (...) {
        kivo::rethrowTraced(shellTrace("modCode", "GetRegistrationData"));
    }
}

QString CheckPassword(const QString &typed)
{
    // The answer is the text "True" or "False", not a bool, so callers must compare it: both texts
    // are non-empty.
    return kivo::verifyPasswordInList(typed, setting().PasswordList()) ? QStringLiteral("True")
                                                                       : QStringLiteral("False");
}

QString probeFolder()
{
    const kivo::DataFolder &data = shellState().data;
    // A configured share is preferred even when the database in use is the local one.
    return data.shareFolder.isEmpty() ? data.defaultFolder : data.shareFolder;
}

bool CheckFolderPermissions()
{
    const QString folder = probeFolder();
    int number = 0;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        number = 76;
    } else {
        // The name is added directly, so the folder text has to end in "/". Truncate lets each
        // test reuse the same file without making it longer.
        QFile probe(folder + QStringLiteral("test.txt"));
        // A file that cannot be opened gives 75. Once open, all 5 bytes of the text must be
        // accepted and flushed, or the result is 61.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            number = 75;
        else if (probe.write("TEST\n") != 5 || !probe.flush())
            number = 61;
        probe.close();
        // Closing can be the first step to report a failed write, so the error is read after it.
        // The test for 0 keeps an earlier 75 from being overwritten by 61.
        if (number == 0 && probe.error() != QFileDevice::NoError)
            number = 61;
    }
    if (number == 0)
        return true;

    // Error 75 gets advice about permissions, which would not help with a missing folder (76) or a
    // failed write (61); those show the number and its standard text.
    if (number == 75) {
        kivo::Prompt::message(
            QStringLiteral("The folder below needs to have Read, Write and Modify permissions granted to you and all "
                           "users of this software.\n\n")
                + folder
                + QStringLiteral("\n\nThe folder is currently set as Read-only. If you are unable to effect these "
                                 "changes, please contact an ICT support person for assistance."),
            kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Attention required"));
    } else {
        kivo::Prompt::message(QStringLiteral("Attempting to write a test file to test permissions, but there is an "
                                             "error: ")
                              + QString::number(number) + QLatin1Char(' ') + kivo::standardErrorMessage(number));
    }
    return false;
}

} // namespace StartupRoad
