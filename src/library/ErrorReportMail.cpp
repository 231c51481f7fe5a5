#include "library/ErrorReportMail.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace kivo {

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString tab = QStringLiteral("\t");
} // namespace

QString errorReportBody(const QString &applicationHost, const QString &errorNumber, const QString &description,
                        const QStringList &traceLines)
{
    // The first trace line follows its heading, each later one stands on a line of its own
    // under it, three tabs in.
    QString trace;
    for (qsizetype i = 0; i < traceLines.size(); ++i) {
        if (i > 0)
            trace += tab + tab + tab;
        trace += traceLines.at(i) + crlf;
    }
    // The values go in as they are: a description that happens to hold "?ErrorTrace" stays so.
    return QStringLiteral("Automated Error Report") + crlf + crlf + QStringLiteral("Error Information") + crlf + crlf
        + QStringLiteral("Application:") + tab + tab + applicationHost + crlf
        + QStringLiteral("Error Number:") + tab + tab + errorNumber + crlf
        + QStringLiteral("Error Description:") + tab + description + crlf
        + QStringLiteral("Error Trace:") + tab + tab + trace + crlf;
}

QString supportAddress()
{
    const QString ini = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("product.ini"));
    if (const auto file = IniFile::load(ini)) {
        const QString value = file->value(QStringLiteral("SETTINGS"), QStringLiteral("supportaddress")).value_or(QString());
        if (!value.isEmpty())
            return value;
    }
    return defaultSupportAddress;
}

} // namespace kivo
