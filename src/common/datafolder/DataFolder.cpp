/*
 * Settles which folder holds the databases and words the boxes that a module shows about it. The
 * first resolveDataFolder() finds and reads product.ini, then hands the setting and the common
 * folder to the second, which takes the share when the working database is in it and otherwise
 * falls back to the default folder. The reason stored in the result drives what follows: whether
 * there is a data folder at all, whether a module warns, and which boxes moduleFolderBoxes()
 * returns.
 */
#include "common/datafolder/DataFolder.h"

#include "platform/CommonAppData.h"
#include "platform/IniFile.h"
#include "platform/PathSeparators.h"

#include <QDir>
#include <QFileInfo>

namespace kivo {

namespace {

// Paths are later made by plain joining, so the slash must be there. Empty text becomes "/", the
// root, which is why the share is tested for being empty first.
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A regular file of that name in the folder, its name matched without regard to case (product.ini
// and the databases may come from a system that ignored case). Empty when there is none.
QString findFileIgnoringCase(const QString &folder, const QString &name)
{
    // An exact match wins, and spares the listing, when the folder also holds names that differ
    // only in case.
    const QFileInfo exact(QDir(folder).filePath(name));
    if (exact.isFile())
        return exact.filePath();
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    // Hidden and system files are left out of a listing unless asked for.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

void setPathsIn(DataFolder &f, const QString &folder)
{
    f.dataFolder = folder;
    const QString found = findFileIgnoringCase(folder, QString::fromLatin1(kWorkingDatabaseName));
    // The database keeps the spelling found on disk. When there is none, the path says where it
    // would be, so a path that is set does not prove that the file exists.
    f.workingDatabasePath = found.isEmpty() ? folder + QLatin1String(kWorkingDatabaseName) : found;
    f.templatePath = folder + QLatin1String(kTemplateDatabaseName);
    f.imageDatabasePath = folder + QLatin1String(kImageDatabaseName);
}

} // namespace

bool DataFolder::moduleWarns() const
{
    return reason == Reason::ShareWithoutDatabase || reason == Reason::KeyMissing
        || reason == Reason::IniMissing;
}

QString productIniPath(const QString &programFolder)
{
    const QString found = findFileIgnoringCase(programFolder, QStringLiteral("product.ini"));
    // The fall-back path also lets resolveDataFolder() notice a folder named product.ini, which
    // the search for regular files passes over.
    return found.isEmpty() ? QDir(programFolder).filePath(QStringLiteral("product.ini")) : found;
}

QString commonFolderProblem(const QString &commonFolder)
{
    const QFileInfo info(commonFolder);
    // A path that names a regular file counts as not valid; an absolute path with nothing there
    // passes this test and is reported as not existing by the next one.
    if (commonFolder.isEmpty() || info.isRelative() || (info.exists() && !info.isDir()))
        return QString::fromLatin1(kFolderNotValid);
    if (!info.isDir())
        return QString::fromLatin1(kFolderDoesNotExist);
    return {};
}

DataFolder resolveDataFolder(const QString &programFolder)
{
    const QString iniPath = productIniPath(programFolder);
    const QFileInfo info(iniPath);
    std::optional<QString> share;
    bool iniFound = false;
    bool unreadable = false;
    if (info.exists()) { // a folder of that name, or a file that cannot be read, is unreadable
        const std::optional<IniFile> ini = info.isFile() ? IniFile::load(iniPath) : std::nullopt;
        if (ini) {
            iniFound = true;
            share = ini->value(QStringLiteral("SETTINGS"), QStringLiteral("database_sharepath"));
        } else {
            unreadable = true;
        }
    }
    DataFolder f = resolveDataFolder(iniPath, iniFound, share, commonAppDataFolder());
    // With iniFound false the call above has answered IniMissing, which is corrected here.
    // CommonFolderMissing is kept, because overwriting it would make found() true with no data
    // folder set.
    if (unreadable && f.found())
        f.reason = DataFolder::Reason::IniUnreadable;
    return f;
}

DataFolder resolveDataFolder(const QString &iniPath, bool iniFound,
                             const std::optional<QString> &shareSetting, const QString &commonFolder)
{
    DataFolder f;
    f.iniPath = iniPath;
    f.shareSetting = shareSetting.value_or(QString());

    // "\" separators in settings written for other systems are taken as "/".
    QString common = kivo::withForwardSlashes(commonFolder);
    // "/var/lib//" becomes "/var/lib", while the size test keeps a lone "/" from being cut to
    // nothing.
    while (common.size() > 1 && common.endsWith(QLatin1Char('/')))
        common.chop(1);
    f.commonFolder = common;
    f.defaultFolder = withSlash(common) + QLatin1String(kDataSubPath);

    // The shared-folder test needs no common folder; only the fall-back does.
    const QString share = kivo::withForwardSlashes(f.shareSetting.trimmed());
    if (iniFound && !share.isEmpty()) {
        f.shareFolder = withSlash(share);
        if (!findFileIgnoringCase(f.shareFolder, QString::fromLatin1(kWorkingDatabaseName)).isEmpty()) {
            f.reason = DataFolder::Reason::ShareHoldsDatabase;
            setPathsIn(f, f.shareFolder);
            f.archivesFolder = f.shareFolder;
            return f;
        }
    }

    // Paths for the data folder are set only after this check, so they stay empty when the common
    // folder cannot be used.
    if (!commonFolderProblem(common).isEmpty()) {
        f.reason = DataFolder::Reason::CommonFolderMissing;
        return f;
    }
    // The order matters: a missing product.ini also leaves the key unset, and a missing key also
    // leaves the share empty, so the wider cause is tested first.
    if (!iniFound)
        f.reason = DataFolder::Reason::IniMissing;
    else if (!shareSetting)
        f.reason = DataFolder::Reason::KeyMissing;
    else if (share.isEmpty())
        f.reason = DataFolder::Reason::ShareEmpty;
    else
        f.reason = DataFolder::Reason::ShareWithoutDatabase;
    setPathsIn(f, f.defaultFolder);
    f.archivesFolder = f.defaultFolder + QStringLiteral("archives");
    return f;
}

QString moduleWarningText(const DataFolder &folder)
{
    QString text;
    text += QStringLiteral("Please check that the file 'KIVORuzaData' is in the folder path ")
        + folder.shareFolder + QLatin1Char('\n');
    text += QStringLiteral("Otherwise I will look for databases in the the default path:\n");
    text += folder.defaultFolder + QStringLiteral("\n\n");
    text += QStringLiteral("To avoid this message and use the default path please edit the file \n");
    text += folder.iniPath
        + QStringLiteral(" so there is nothing after the equals sign in 'database_sharepath='");
    return text;
}

} // namespace kivo

namespace kivo {

QList<FolderBox> moduleFolderBoxes(const DataFolder &folder, const QString &programName)
{
    // At most one box results: IniUnreadable counts as found and does not make moduleWarns() true.
    // ShareHoldsDatabase and ShareEmpty give an empty list.
    QList<FolderBox> boxes;
    // The number and description of a file that cannot be read, as the error box words them.
    if (folder.reason == DataFolder::Reason::IniUnreadable)
        boxes.append({QStringLiteral("Error"),
                      QStringLiteral("Error Reading INI File -  75 from ") + programName
                          + QStringLiteral("\nPath/file access error"),
                      false});
    if (!folder.found())
        boxes.append({QString(), commonFolderProblem(folder.commonFolder), false});
    else if (folder.moduleWarns())
        boxes.append({QString::fromLatin1(kModuleWarningTitle), moduleWarningText(folder), true});
    return boxes;
}

} // namespace kivo
