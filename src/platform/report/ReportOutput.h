#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QMimeData;
class QPainter;
class QPrinter;

namespace kivo {

class ReportSurface;

// Plays a recorded page. The painter's units must be twips with the origin at the paper's corner.
void paintReport(QPainter &painter, const ReportSurface &page);

// The page on white at the given resolution.
QImage reportImage(const ReportSurface &page, double dpi);
QByteArray reportPdf(const ReportSurface &page);
QByteArray reportSvg(const ReportSurface &page);
// PNG (150 dpi on white), SVG and PDF of the page in one clipboard item.
QMimeData *reportMimeData(const ReportSurface &page);

// false with the reason in *error when the file cannot be written, the printer cannot start or the
// print server does not take the job; a printout not written whole goes to neither (PrintJob.h). On a
// printer the page is kept inside the area it can print.
bool writeReportFile(const QString &path, const QByteArray &data, QString *error = nullptr);
bool printReport(const ReportSurface &page, QPrinter &printer, QString *error = nullptr);

} // namespace kivo
