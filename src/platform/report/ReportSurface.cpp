/*
 * Records drawing calls as a list of steps, each with a copy of the settings in force, and lays
 * text out while recording. Blocks, paragraphs and table rows start at the current position and
 * move it down by their height; placed text, lines and rectangles leave it alone. The same
 * reportFont serves measuring and painting, so line breaks fit what is drawn.
 */
#include "platform/report/ReportSurface.h"

#include "platform/TextWrap.h"

#include <QFontMetricsF>

#include <cmath>

namespace kivo {

QFont reportFont(const ReportSettings &s)
{
    QFont f(s.family);
    // A point is 20 twips, so 10 points give a pixel size of 200. Qt accepts only sizes above
    // zero, hence the lower limit.
    f.setPixelSize(std::max(1, int(std::lround(s.fontSize * 20))));
    f.setBold(s.bold);
    f.setItalic(s.emphasis);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

double ReportSurface::lineHeight(const ReportSettings &s)
{
    return QFontMetricsF(reportFont(s)).lineSpacing() * s.lineSpacing / 100.0;
}

// CR LF is replaced before a lone CR, or each break would count twice. Empty parts stay as blank
// lines, and a width of 0, the initial block width, leaves lines unwrapped.
QStringList ReportSurface::wrap(const QString &text, const ReportSettings &s, int width)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFont font = reportFont(s);
    QStringList out;
    for (const QString &part : plain.split(QLatin1Char('\n'))) {
        if (part.isEmpty() || width <= 0) {
            out << part;
            continue;
        }
        out << wrapText(part, font, width);
    }
    return out;
}

void ReportSurface::setPaper(const QSizeF &twips)
{
    m_paper = twips;
}

void ReportSurface::setMargins(int left, int right, int top, int bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
}

int ReportSurface::pageWidth() const
{
    return int(std::lround(m_paper.width()));
}

// Header, footer and border are cleared, so they are set after this call. Paper, margins, block
// width and settings carry over.
void ReportSurface::StartDoc()
{
    m_steps.clear();
    m_header.clear();
    m_footer.clear();
    m_border = false;
    m_x = m_y = 0;
    m_open = true;
}

void ReportSurface::EndDoc()
{
    m_open = false;
}

// The result has exactly three parts: "a" is filled up with two empty ones, and a fourth part is
// dropped.
static QStringList threeParts(const QString &parts)
{
    QStringList p = parts.split(QLatin1Char('|'));
    while (p.size() < 3)
        p << QString();
    return p.mid(0, 3);
}

void ReportSurface::setHeader(const QString &parts)
{
    m_header = threeParts(parts);
    m_headerSettings = settings;
}

void ReportSurface::setFooter(const QString &parts)
{
    m_footer = threeParts(parts);
    m_footerSettings = settings;
}

// The reference points into m_steps and is good only until the next step is appended.
ReportStep &ReportSurface::record(ReportStep::Kind kind, const QString &text)
{
    ReportStep step;
    step.kind = kind;
    step.settings = settings;
    step.text = text;
    m_steps << step;
    return m_steps.last();
}

void ReportSurface::layOut(ReportStep::Kind kind, const QString &text)
{
    ReportStep &step = record(kind, text);
    step.lines = wrap(text, settings, m_blockWidth);
    // Rounded up once for the whole block: three lines of 230.4 take 692. Empty text still takes
    // one line.
    const int height = int(std::ceil(lineHeight(settings) * step.lines.size()));
    step.rect = QRect(m_x, m_y, m_blockWidth, height);
    m_y += height;
}

void ReportSurface::blockText(const QString &text)
{
    layOut(ReportStep::Kind::BlockText, text);
}

void ReportSurface::paragraph(const QString &text)
{
    layOut(ReportStep::Kind::Paragraph, text);
}

void ReportSurface::tableRow(const QString &widths, const QString &row)
{
    ReportStep &step = record(ReportStep::Kind::TableRow, row);
    int total = 0;
    for (const QString &w : widths.split(QLatin1Char('|'))) {
        // A width that is not a number counts as 0. "2880|1720" gives a row 4600 wide.
        step.widths << w.trimmed().toInt();
        total += step.widths.last();
    }
    QString cells = row;
    if (cells.endsWith(QLatin1Char(';')))
        cells.chop(1);
    step.cells = cells.split(QLatin1Char('|'));
    const int height = int(std::ceil(lineHeight(settings))) + 2 * tableCellPadding;
    step.rect = QRect(m_x, m_y, total, height);
    m_y += height;
}

void ReportSurface::textAt(int x, int y, const QString &text)
{
    ReportStep &step = record(ReportStep::Kind::TextAt, text);
    step.lines = QStringList{text};
    const QFontMetricsF fm(reportFont(settings));
    step.rect = QRect(x, y, int(std::ceil(fm.horizontalAdvance(text))), int(std::ceil(lineHeight(settings))));
}

void ReportSurface::line(int x1, int y1, int x2, int y2)
{
    record(ReportStep::Kind::Line).segment = QLine(x1, y1, x2, y2);
}

void ReportSurface::DrawRectangle2(int x, int y, int width, int height)
{
    record(ReportStep::Kind::Rectangle).rect = QRect(x, y, width, height);
}

} // namespace kivo
