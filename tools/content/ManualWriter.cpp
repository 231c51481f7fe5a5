/*
 * Renders an HTML file to PDF with Qt's text layout, by way of a draft in a temporary folder. The
 * draft is read back, its creation date is overwritten in memory, and only then is the result
 * saved under the final name. Each failure returns false with a message in *error, so the caller
 * must pass a valid pointer.
 */
#include "ManualWriter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace kivo::content {

bool writeManualPdf(const QString &htmlPath, const QString &title, const QString &pdfPath, QString *error)
{
    QFile source(htmlPath);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(htmlPath, source.errorString());
        return false;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(10.5);
    document.setDefaultFont(base);

    QTemporaryDir tmp;
    const QString draft = tmp.filePath(QStringLiteral("manual.pdf"));
    {
        // The inner block destroys the writer, and so closes its file, before the draft is read.
        QPdfWriter writer(draft);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KIVO Vavu"));
        writer.setResolution(300);
        // QTextDocument::print() keeps a margin of 2 cm round the text itself.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        document.print(&writer);
    }
    QFile drafted(draft);
    if (!drafted.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the PDF of %1 was not written").arg(htmlPath);
        return false;
    }
    QByteArray pdf = drafted.readAll();
    // The writer stamps the time of writing; put a fixed date of the same length in its place so that
    // the cross-reference offsets stay right.
    static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:(\\d{14})([^)]*)\\)"));
    // Latin-1 maps one byte to one character, so lengths in the text are lengths in bytes.
    QString text = QString::fromLatin1(pdf);
    const auto match = stamp.match(text);
    if (match.hasMatch()) {
        QString fixed = match.captured(0);
        // Captured positions count from the start of the whole text, hence the subtraction.
        fixed.replace(match.capturedStart(1) - match.capturedStart(0), 14, QStringLiteral("20150526000000"));
        const QString zone = match.captured(2);
        // The zone becomes a Z padded with spaces to its old length: +02'00' turns into Z and six
        // spaces. An empty zone stays empty.
        fixed.replace(match.capturedStart(2) - match.capturedStart(0), zone.size(),
                      QString(zone.size(), QLatin1Char('Z')).left(zone.isEmpty() ? 0 : 1)
                          + QString(qMax(0, int(zone.size()) - 1), QLatin1Char(' ')));
        text.replace(match.capturedStart(0), match.capturedLength(0), fixed);
        pdf = text.toLatin1();
    }
    QSaveFile out(pdfPath);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier PDF as it
    // was.
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(pdfPath, out.errorString());
        return false;
    }
    return true;
}

} // namespace kivo::content
