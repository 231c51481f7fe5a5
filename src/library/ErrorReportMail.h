#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

// Subject of the error report mail.
inline const QString errorReportSubject = QStringLiteral("Error Report");

// The body of the error report mail: the report's host, number text, description (the first
// line of the report) and trace lines (the later ones). Lines end with CR LF.
QString errorReportBody(const QString &applicationHost, const QString &errorNumber, const QString &description,
                        const QStringList &traceLines);

// Where a report goes when the reporter names no recipient: key "supportaddress" of section
// [SETTINGS] in product.ini in the program folder when it is there and not empty, otherwise
// defaultSupportAddress.
QString supportAddress();
inline const QString defaultSupportAddress = QStringLiteral("support@vamor-research.example");

} // namespace kivo
