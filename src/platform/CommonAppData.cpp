/*
 * Takes the folder from the environment or from Qt, then cleans it to "/" separators.
 */
#include "platform/CommonAppData.h"

#include <QDir>
#include <QStandardPaths>

namespace kivo {

QString commonAppDataFolder()
{
    QString folder = qEnvironmentVariable("KIVO_COMMON_APPDATA");
    if (folder.trimmed().isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // The size test keeps the root "/" from becoming empty.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace kivo
