/*
 * Plays a recorded ReportSurface page through one routine, paintReport, so that image, PDF, SVG
 * and printer share one layout. Each output prepares its own device, calls beginTwips to make a
 * painter unit one twip, and hands the painter on. The border and the header and footer bands are
 * drawn in paper coordinates, then the recorded steps in their order, measured from the text
 * area's corner. Wrapping and block heights come from the recording; here lines are only placed.
 * Painting has to end before the bytes or the image are returned.
 */
#include "platform/report/ReportOutput.h"

#include "platform/PrintJob.h"
#include "platform/report/ReportSurface.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace kivo {

namespace {

constexpr double twipsPerInch = 1440;
constexpr int borderInset = 144; // the page border runs 0.1 inch inside the paper's edge, clear of the header
constexpr int dotLength = 30;    // dotted lines: 30 twips of ink, 30 of gap, whatever their width

// The width is at least 1 because Qt draws a pen of width 0 one device pixel wide at any scale,
// and the dash length below is divided by the width.
QPen pathPen(const ReportSettings &s)
{
    QPen pen(s.ForeColor);
    pen.setWidthF(std::max(1, s.lineWidth));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (s.pen == ReportPen::Dotted) {
        const double unit = dotLength / pen.widthF();
        pen.setDashPattern({unit, unit});
    }
    return pen;
}

// In a block 9000 wide, a line measuring 3000 starts 3000 in when centred and 6000 in when
// right-aligned. If it is wider than the block, either alignment starts it left of the block.
double alignedX(const ReportSettings &s, double left, double width, const QString &line)
{
    const double advance = QFontMetricsF(reportFont(s)).horizontalAdvance(line);
    switch (s.align) {
    case ReportAlign::Center:
        return left + (width - advance) / 2;
    case ReportAlign::Right:
        return left + width - advance;
    case ReportAlign::Left:
        break;
    }
    return left;
}

void drawLines(QPainter &p, const ReportSettings &s, const QRectF &block, const QStringList &lines, bool aligned)
{
    const QFont font = reportFont(s);
    const double ascent = QFontMetricsF(font).ascent();
    const double step = ReportSurface::lineHeight(s);
    p.setFont(font);
    p.setPen(s.ForeColor);
    double y = block.top();
    for (const QString &line : lines) {
        const double x = aligned ? alignedX(s, block.left(), block.width(), line) : block.left();
        // drawText takes the baseline, so the ascent is added to the top of the line.
        p.drawText(QPointF(x, y + ascent), line);
        y += step;
    }
}

void drawBand(QPainter &p, const QStringList &parts, const ReportSettings &s, const ReportSurface &page, double top,
              double height)
{
    if (parts.isEmpty())
        return;
    const QMarginsF m = page.margins();
    const double left = m.left();
    const double width = page.paperSize().width() - m.left() - m.right();
    const double lineTop = top + (height - ReportSurface::lineHeight(s)) / 2;
    const ReportAlign places[3] = {ReportAlign::Left, ReportAlign::Center, ReportAlign::Right};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        // The part's place decides its alignment, whatever alignment was in force when the band
        // was set.
        ReportSettings placed = s;
        placed.align = places[i];
        drawLines(p, placed, QRectF(left, lineTop, width, height), {parts[i]}, true);
    }
}

void drawStep(QPainter &p, const ReportStep &step)
{
    const ReportSettings &s = step.settings;
    switch (step.kind) {
    case ReportStep::Kind::BlockText:
    case ReportStep::Kind::Paragraph:
        drawLines(p, s, step.rect, step.lines, true);
        break;
    case ReportStep::Kind::TextAt:
        drawLines(p, s, step.rect, step.lines, false);
        break;
    case ReportStep::Kind::TableRow: {
        QPen frame(s.ForeColor);
        frame.setWidthF(8);
        int x = step.rect.left();
        for (int i = 0; i < step.widths.size(); ++i) {
            const QRectF cell(x, step.rect.top(), step.widths[i], step.rect.height());
            p.setPen(frame);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            // A row with fewer cells than widths still gets its empty frames; cells beyond the
            // last width are not drawn.
            const QString text = i < step.cells.size() ? step.cells[i] : QString();
            const QRectF inner = cell.adjusted(ReportSurface::tableCellPadding, ReportSurface::tableCellPadding,
                                               -ReportSurface::tableCellPadding, -ReportSurface::tableCellPadding);
            p.save();
            // Cell text is not wrapped, so the clip keeps a long one out of the next column. The
            // restore lifts the clip again.
            p.setClipRect(cell);
            drawLines(p, s, inner, {text}, true);
            p.restore();
            x += step.widths[i];
        }
        break;
    }
    case ReportStep::Kind::Line:
        p.setPen(pathPen(s));
        p.drawLine(step.segment);
        break;
    case ReportStep::Kind::Rectangle: {
        // A negative size is turned round here: x 1000 with width -300 covers 700 to 1000.
        const QRectF r = QRectF(step.rect.x(), step.rect.y(), step.rect.width(), step.rect.height()).normalized();
        if (s.FillStyle == reportFillSolid)
            p.fillRect(r, s.FillColor);
        // The outline follows the fill because half its width lies inside the edge, where the fill
        // would cover it.
        p.setPen(pathPen(s));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        break;
    }
    }
}

void beginTwips(QPainter &p, double devicePerTwip)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(devicePerTwip, devicePerTwip);
}

// Twips divided by 20 are points. A4's 11906 x 16838 gives 595.3 x 841.9, which the fuzzy match
// takes for the standard size instead of a custom one.
QPageSize pageSizeOf(const ReportSurface &page)
{
    return QPageSize(page.paperSize() / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

} // namespace

void paintReport(QPainter &p, const ReportSurface &page)
{
    const QSizeF paper = page.paperSize();
    const QMarginsF m = page.margins();
    p.save();
    if (page.pageBorder()) {
        QPen pen(Qt::black);
        pen.setWidthF(15);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(0, 0), paper).adjusted(borderInset, borderInset, -borderInset, -borderInset));
    }
    drawBand(p, page.header(), page.headerSettings(), page, 0, m.top());
    drawBand(p, page.footer(), page.footerSettings(), page, paper.height() - m.bottom(), m.bottom());
    // The bands are placed from the paper's corner and so come before this shift. With the default
    // margins a step at (0, 0) lands at (720, 720).
    p.translate(m.left(), m.top());
    for (const ReportStep &step : page.steps())
        drawStep(p, step);
    p.restore();
}

QImage reportImage(const ReportSurface &page, double dpi)
{
    const double scale = dpi / twipsPerInch;
    // At 96 dpi a pixel is 15 twips, so A4 becomes 794 x 1123 pixels after rounding.
    const QSize size(int(std::lround(page.paperSize().width() * scale)),
                     int(std::lround(page.paperSize().height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    // Gives the image its physical size, so that a saved PNG keeps the paper's measure: 96 dpi is
    // 3780 dots a metre.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter p(&image);
    beginTwips(p, scale);
    paintReport(p, page);
    p.end();
    return image;
}

QByteArray reportPdf(const ReportSurface &page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and then the writer are destroyed at the end of this block. The PDF is
        // completed only when painting ends, so the bytes must not be returned from inside it.
        QPdfWriter writer(&buffer);
        writer.setPageSize(pageSizeOf(page));
        // Without margins the painter's origin is the paper's corner, as paintReport requires.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(int(twipsPerInch));
        writer.setCreator(QStringLiteral("KIVO Vavu"));
        QPainter p(&writer);
        beginTwips(p, 1.0);
        paintReport(p, page);
    }
    return bytes;
}

QByteArray reportSvg(const ReportSurface &page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size = page.paperSize().toSize();
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // With 1440 units an inch the size above, given in twips, comes out as the paper's real size,
    // and no scaling is needed.
    svg.setResolution(int(twipsPerInch));
    QPainter p(&svg);
    beginTwips(p, 1.0);
    paintReport(p, page);
    // Ending the painter writes the SVG into the buffer; before that, bytes is not complete.
    p.end();
    return bytes;
}

// The object has no parent, so it belongs to the caller until something such as the clipboard
// takes it over.
QMimeData *reportMimeData(const ReportSurface &page)
{
    auto *data = new QMimeData;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    reportImage(page, 150).save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/svg+xml"), reportSvg(page));
    data->setData(QStringLiteral("application/pdf"), reportPdf(page));
    return data;
}

bool writeReportFile(const QString &path, const QByteArray &data, QString *error)
{
    QFile file(path);
    // The flush brings out errors that buffering would hide, such as a full disk. The tests stop
    // at the first failure, whose reason is then reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool printReport(const ReportSurface &page, QPrinter &printer, QString *error)
{
    // The page layout is set before the job begins, and full page mode puts the origin at the
    // paper's corner instead of the printable area's.
    printer.setPageSize(pageSizeOf(page));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    PrintJob job(printer);
    QPainter p;
    if (!job.begin(p)) {
        if (error)
            *error = job.fileName().isEmpty() ? QStringLiteral("The printer could not be started.")
                                              : job.fileNotWritten();
        return false;
    }
    beginTwips(p, printer.resolution() / twipsPerInch);
    // Printers cannot print near the paper's edges: the page is drawn from the corner of the area
    // the printer can reach and, where that area is smaller than the paper, shrunk to fit it, so the
    // border and the header and footer are not lost. A file has no such edge (no minimum margins).
    QPageLayout layout = printer.pageLayout();
    // Works on a copy of the layout, in points, so the printer's own settings stay as they are.
    layout.setUnits(QPageLayout::Point);
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QMarginsF unreachable = layout.minimumMargins();
    const QRectF reach = paper.marginsRemoved(unreachable);
    if (!unreachable.isNull() && !reach.isEmpty()) {
        const double pointTwips = twipsPerInch / 72;
        p.translate(reach.left() * pointTwips, reach.top() * pointTwips);
        // One factor for both directions keeps the page's shape, and the 1.0 stops it from being
        // enlarged. With 12 points unreachable on each side of A4, the origin moves 240 twips and
        // the width decides: about 11420 / 11906 = 0.96.
        const double k = std::min({1.0, reach.width() * pointTwips / page.paperSize().width(),
                                   reach.height() * pointTwips / page.paperSize().height()});
        p.scale(k, k);
    }
    paintReport(p, page);
    return job.finish(p, error);
}

} // namespace kivo
