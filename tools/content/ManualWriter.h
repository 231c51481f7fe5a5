#pragma once

#include <QString>

namespace kivo::content {

// Lays an HTML manual out on A4 pages and writes it as a PDF file. The file carries no date, so the
// same manual always gives the same bytes.
bool writeManualPdf(const QString &htmlPath, const QString &title, const QString &pdfPath, QString *error);

} // namespace kivo::content
