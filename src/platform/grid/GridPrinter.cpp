/*
 * Prints a GridPrintJob on a QPrinter, with header, footer and column headings repeated on each
 * page. printGrid() first measures everything in printer pixels: markup is parsed, wrapped and
 * turned into line boxes, then columns are fitted to the paper and cell texts broken into lines.
 * The resulting row heights decide where pages start, and painting begins after that. The steps
 * build on one another: header and footer heights bound the body, and column widths settle the
 * font, which settles the heights. MarkupFonts is shared by measuring and painting, so both use
 * the same fonts.
 */
#include "platform/grid/GridPrinter.h"

#include "platform/Fonts.h"
#include "platform/PrintJob.h"
#include "platform/TextWrap.h"
#include "platform/grid/PrintMarkup.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kivo {

namespace {

// Half an inch, at 1440 twips to the inch, for the top, right and bottom; the left margin comes
// from the job.
constexpr int otherMarginTwips = 720;
constexpr int gapTwips = 120; // between the header, the rows and the footer
constexpr qreal smallestPointSize = 7; // the cells' text shrinks to fit the page down to this size

// A printed line with its measures in device pixels. The ascent runs from the top of the box down
// to the baseline that all its runs share.
struct LineBox
{
    MarkupLine line;
    qreal ascent = 0;
    qreal height = 0;
};

// Fonts of the markup, made once for the printer's resolution.
class MarkupFonts
{
public:
    MarkupFonts(const QFont &base, QPaintDevice *device) : m_base(base), m_device(device) {}

    const QFont &font(const MarkupFont &f)
    {
        // Family, size and weight together name a font, so "Arial|12b" and "Arial|12" are two
        // entries.
        const QString key = f.family + QLatin1Char('|') + QString::number(f.pointSize) + (f.bold ? QStringLiteral("b") : QString());
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            // An empty family stands for the job's own font. Size and weight are set afterwards in
            // either case, since the base font may carry others.
            QFont font = f.family.isEmpty() ? m_base : windowsFont(f.family, f.pointSize, f.bold);
            font.setPointSizeF(f.pointSize);
            font.setBold(f.bold);
            it = m_fonts.insert(key, font);
        }
        // The reference points into the hash, and a later insertion may move the entries. Use or
        // copy it before asking for another font.
        return *it;
    }

    // Measuring against the printer gives widths in its pixels, the unit of all the layout here.
    QFontMetricsF metrics(const MarkupFont &f) { return QFontMetricsF(font(f), m_device); }

private:
    QFont m_base;
    QPaintDevice *m_device;
    QHash<QString, QFont> m_fonts;
};

// A line with one aligned part that is wider than the page breaks between words into further
// lines of the same alignment, so that no text runs off the paper.
QList<MarkupLine> wrapLine(const MarkupLine &line, MarkupFonts &fonts, qreal width)
{
    // A line with several alignments, or an empty one, is returned as it is, however wide.
    if (line.segments.size() != 1)
        return {line};
    const MarkupSegment &seg = line.segments.first();
    // The page count is not known yet, as paging needs the header's and footer's height first.
    // Four digits are reserved for a page number instead.
    auto advance = [&](const MarkupRun &r) {
        return fonts.metrics(r.font).horizontalAdvance(r.pageNumber ? QStringLiteral("9999") : r.text);
    };
    qreal total = 0;
    for (const MarkupRun &r : seg.runs)
        total += advance(r);
    if (total <= width)
        return {line};

    // Words with the blanks that follow them, each keeping its run's font.
    static const QRegularExpression wordRe(QStringLiteral("\\S*\\s*"));
    QList<MarkupRun> pieces;
    for (const MarkupRun &r : seg.runs) {
        if (r.pageNumber) {
            pieces << r;
            continue;
        }
        // "Total 10" gives "Total " and "10". The pattern can also match nothing, as at the end of
        // the text, and such matches are dropped below.
        for (auto it = wordRe.globalMatch(r.text); it.hasNext();) {
            const QString w = it.next().captured();
            if (!w.isEmpty())
                pieces << MarkupRun{w, r.font, false};
        }
    }
    QList<MarkupLine> out;
    MarkupLine current;
    current.segments << MarkupSegment{seg.alignment, {}};
    qreal used = 0;
    for (const MarkupRun &piece : pieces) {
        // The blanks after a word are left out of the test, so a word that fits is not pushed to
        // the next line by the blank behind it.
        const qreal w = fonts.metrics(piece.font).horizontalAdvance(piece.pageNumber ? QStringLiteral("9999") : piece.text.trimmed());
        const bool startsWord = !piece.pageNumber && !piece.text.isEmpty() && !piece.text[0].isSpace();
        // With width 100 and three words of 40, each followed by a blank of 5, used grows to 90;
        // 90 + 40 is too wide, so the third word opens a new line. A word wider than the page
        // stays whole on a line of its own, because used > 0 prevents a break before it. Pieces of
        // blanks do not open a line.
        if (used > 0 && used + w > width && (startsWord || piece.pageNumber)) {
            current.endFont = piece.font;
            out << current;
            current = MarkupLine();
            current.segments << MarkupSegment{seg.alignment, {}};
            used = 0;
        }
        current.segments.first().runs << piece;
        used += advance(piece);
    }
    // The last part ends where the source line ended, so it takes over that font.
    current.endFont = line.endFont;
    out << current;
    return out;
}

// Gives each line, after wrapping, a box tall enough for its largest font. Called for the header
// and the footer before paging, because their heights limit the body.
QList<LineBox> layOut(const QList<MarkupLine> &lines, MarkupFonts &fonts, qreal width)
{
    QList<LineBox> boxes;
    for (const MarkupLine &source : lines) {
        for (const MarkupLine &line : wrapLine(source, fonts, width)) {
            LineBox box{line};
            qreal below = 0;
            // Ascent and the part below the baseline are maximised separately, so that mixed sizes
            // fit on one baseline. Fonts with 80 above and 20 below, and 50 above and 30 below,
            // need 80 + 30 = 110, more than either alone.
            auto take = [&](const MarkupFont &f) {
                const QFontMetricsF fm = fonts.metrics(f);
                box.ascent = std::max(box.ascent, fm.ascent());
                below = std::max(below, fm.lineSpacing() - fm.ascent());
            };
            for (const MarkupSegment &s : line.segments) {
                for (const MarkupRun &r : s.runs)
                    take(r.font);
            }
            // An empty line has no runs to measure; without the font in force at its end it would
            // have no height and the blank line would vanish.
            if (line.segments.isEmpty())
                take(line.endFont);
            box.height = box.ascent + below;
            boxes << box;
        }
    }
    return boxes;
}

// Zero for an empty list, so a job without a header or footer gives up no space to it beyond the
// gap.
qreal blockHeight(const QList<LineBox> &boxes)
{
    qreal h = 0;
    for (const LineBox &b : boxes)
        h += b.height;
    return h;
}

// Paints the boxes downwards from top. Each segment is placed on its own between left and right,
// so the left, centre and right parts of a line do not shift one another.
void paintLines(QPainter &p, const QList<LineBox> &boxes, MarkupFonts &fonts, qreal left, qreal right,
                qreal top, int page)
{
    qreal y = top;
    for (const LineBox &box : boxes) {
        const qreal baseline = y + box.ascent;
        for (const MarkupSegment &seg : box.line.segments) {
            // Measured with the real page number, not the four digits reserved in the layout, so
            // that centred and right-aligned text sits exactly.
            qreal width = 0;
            for (const MarkupRun &r : seg.runs)
                width += fonts.metrics(r.font).horizontalAdvance(r.pageNumber ? QString::number(page) : r.text);
            qreal x = left;
            // Between 100 and 900, a text 200 wide starts at (1000 - 200) / 2 = 400 and ends at
            // 600.
            if (seg.alignment == Qt::AlignHCenter)
                x = (left + right - width) / 2;
            else if (seg.alignment == Qt::AlignRight)
                x = right - width;
            for (const MarkupRun &r : seg.runs) {
                const QString text = r.pageNumber ? QString::number(page) : r.text;
                p.setFont(fonts.font(r.font));
                p.drawText(QPointF(x, baseline), text);
                x += fonts.metrics(r.font).horizontalAdvance(text);
            }
        }
        y += box.height;
    }
}

// Narrows the widest columns to one width, the widest that lets all the columns fill the room.
void narrowWidest(QList<qreal> &widths, qreal room)
{
    // Going from the narrowest up, each column that needs less than an equal share of what is left
    // keeps its width and leaves the rest to the others. For widths 50, 200, 150 and room 300, the
    // first share is 100 and 50 stays; the next is 250 / 2 = 125, less than 150, so both wide
    // columns become 125. The sum is then the room. Widths that already fit are left alone.
    QList<qreal> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    qreal rest = room;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qreal share = rest / qreal(sorted.size() - i);
        if (sorted[i] > share) {
            for (qreal &w : widths)
                w = std::min(w, share);
            return;
        }
        rest -= sorted[i];
    }
}

// White text on dark fills, black on light ones or where there is no fill. qGray() weighs the
// colours: pure blue gives 39 and so white text, pure green 127 and so black.
QColor textColorOn(const QColor &back)
{
    return back.isValid() && qGray(back.rgb()) < 96 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

bool printGrid(const GridPrintJob &job, QPrinter &printer, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };

    // Puts the origin at the corner of the paper instead of the printable area, so that the
    // margins below count from the paper's edge.
    printer.setFullPage(true);
    const int dpi = printer.resolution();
    // At 600 dpi, 720 twips are 300 pixels.
    auto dev = [dpi](qreal twips) { return twips * dpi / 1440.0; };

    PrintJob printJob(printer);
    QPainter p;
    if (!printJob.begin(p)) {
        if (!printJob.fileName().isEmpty())
            return fail(printJob.fileNotWritten());
        return fail(QStringLiteral("The printer \"%1\" could not be opened.").arg(printer.printerName()));
    }

    const QRectF paper = printer.pageLayout().fullRectPixels(dpi);
    const qreal right = paper.right() - dev(otherMarginTwips);
    // A margin that would leave less than an inch of paper is cut back to leave one.
    const qreal left = std::min(paper.left() + dev(std::max(job.leftMarginTwips, 0)), right - dev(1440));
    const qreal top = paper.top() + dev(otherMarginTwips);
    const qreal bottom = paper.bottom() - dev(otherMarginTwips);

    // pointSizeF() is -1 for a font sized in pixels; the markup then starts at 8 points.
    MarkupFont baseMarkup{QString(), job.font.pointSizeF() > 0 ? job.font.pointSizeF() : 8, false};
    MarkupFonts fonts(job.font, &printer);
    const QList<MarkupLine> headerLines = parsePrintMarkup(job.header, baseMarkup, Qt::AlignHCenter);
    const QList<MarkupLine> footerLines = parsePrintMarkup(job.footer, baseMarkup, Qt::AlignHCenter);
    const QList<LineBox> headerBoxes = layOut(headerLines, fonts, right - left);
    const QList<LineBox> footerBoxes = layOut(footerLines, fonts, right - left);
    const qreal headerHeight = blockHeight(headerBoxes);
    const qreal footerHeight = blockHeight(footerBoxes);

    // Columns: the grid's widths, each widened to its longest text (cells and heading) so that texts
    // print on one line, then shrunk together with the font and the padding when wider than the page,
    // but never below a legible size: past it the widest columns are narrowed to one width, and a
    // text longer than its column takes more lines in its row.
    QFont cellFont = job.font;
    // Headings print bold and so run wider than the cells; they are measured in bold.
    QFont baseHeadFont = job.font;
    baseHeadFont.setBold(true);
    qreal pad = dev(60);
    const int columns = int(job.columnWidthsTwips.size());
    QList<qreal> widths;
    // The row numbers take the first printed column. From here on, printed column c shows data
    // column c - 1 when they are on, which the loops below work out as col.
    if (job.rowNumbers)
        widths << dev(job.rowNumberWidthTwips);
    {
        const QFontMetricsF cellMetrics(cellFont, &printer);
        const QFontMetricsF headMetrics(baseHeadFont, &printer);
        for (int c = 0; c < columns; ++c) {
            qreal longest = 0;
            if (job.columnHeaders && c < job.headerTexts.size())
                longest = headMetrics.horizontalAdvance(job.headerTexts[c]);
            for (const QList<GridPrintCell> &row : job.rows) {
                if (c < row.size())
                    longest = std::max(longest, cellMetrics.horizontalAdvance(row[c].text));
            }
            // The 1 percent and the extra pixel are slack over text and padding: a text of 1000
            // with padding 25 gives 1010 + 50 + 1 = 1061, leaving 1011 inside. A column without
            // any text keeps the grid's width.
            const qreal whole = longest > 0 ? std::ceil(longest * 1.01 + 2 * pad + 1) : 0;
            widths << std::max(dev(std::max(job.columnWidthsTwips[c], 0)), whole);
        }
    }
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    const qreal room = right - left;
    if (total > room && total > 0) {
        const qreal size = cellFont.pointSizeF();
        // The larger factor wins, so the font stops at the smallest size. At 10 points with room
        // 800, a total of 1000 gives 0.8 and 8 points; a total of 2000 gives 0.7 and 7 points,
        // still 1400 wide, and the columns are narrowed below. A font already at or under the
        // limit, or sized in pixels, gets factor 1.
        const qreal k = std::max(room / total, size > smallestPointSize ? smallestPointSize / size : 1.0);
        for (qreal &w : widths)
            w *= k;
        total *= k;
        if (size > 0)
            cellFont.setPointSizeF(size * k);
        pad *= k;
        if (total > room) {
            narrowWidest(widths, room);
            total = room;
        }
    }
    const QFontMetricsF fm(cellFont, &printer);
    const qreal rowHeight = std::ceil(fm.height() * 1.35); // of a row of one line
    // Derived from the cell font after shrinking, so headings shrink along with the cells.
    QFont headFont = cellFont;
    headFont.setBold(true);
    const QFontMetricsF headFm(headFont, &printer);

    // A cell's lines within its padding: the text itself when it fits.
    auto linesOf = [&](const QString &text, qreal columnWidth, const QFont &font, const QFontMetricsF &metrics) {
        // The padding must already have its final, shrunken value here, the same that drawCell()
        // uses. A column with no room inside its padding cannot wrap; its text stays one line.
        const qreal inner = columnWidth - 2 * pad;
        if (inner <= 0 || metrics.horizontalAdvance(text) <= inner)
            return QStringList{text};
        return wrapText(text, font, inner, &printer);
    };
    // The cell with the most lines sets the height. With rowHeight 100 and line spacing 70, three
    // lines take 100 + 2 * 70 = 240.
    auto heightOf = [&](const QList<QStringList> &cells, const QFontMetricsF &metrics) {
        qsizetype lines = 1;
        for (const QStringList &cell : cells)
            lines = std::max(lines, cell.size());
        return rowHeight + qreal(lines - 1) * metrics.lineSpacing();
    };

    // The column headings' lines, then every row's, one entry a printed column.
    QList<QStringList> headLines;
    for (int c = 0; c < widths.size() && job.columnHeaders; ++c) {
        // The heading over the row numbers gets col -1 and an empty entry, which keeps headLines
        // in step with widths.
        const int col = job.rowNumbers ? c - 1 : c;
        headLines << (col >= 0 && col < job.headerTexts.size() ? linesOf(job.headerTexts[col], widths[c], headFont, headFm)
                                                               : QStringList{QString()});
    }
    const qreal headRowHeight = job.columnHeaders ? heightOf(headLines, headFm) : 0;
    const int rowCount = int(job.rows.size());
    QList<QList<QStringList>> rowLines(rowCount);
    QList<qreal> rowHeights(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QList<GridPrintCell> &row = job.rows[r];
        for (int c = 0; c < widths.size(); ++c) {
            const int col = job.rowNumbers ? c - 1 : c;
            // Numbers run from 1 through the whole job and do not restart on a page.
            if (job.rowNumbers && c == 0)
                rowLines[r] << QStringList{QString::number(r + 1)};
            else
                rowLines[r] << (col < row.size() && col < columns ? linesOf(row[col].text, widths[c], cellFont, fm)
                                                                   : QStringList{QString()});
        }
        rowHeights[r] = heightOf(rowLines[r], fm);
    }

    // Each page takes the rows that fit below its column headings, at least one.
    const qreal bodyTop = top + headerHeight + dev(gapTwips);
    const qreal bodyBottom = bottom - footerHeight - dev(gapTwips);
    QList<int> pageStarts{0};
    qreal used = headRowHeight;
    for (int r = 0; r < rowCount; ++r) {
        // With a body of 1000, headings of 100 and rows of 300, three rows fill the page exactly
        // and the fourth starts the next. The first test lets a row taller than the body stay on
        // the page it opens; without it such a row at the start would leave an empty page before
        // it. A job without rows still gets one page.
        if (r > pageStarts.last() && used + rowHeights[r] > bodyBottom - bodyTop) {
            pageStarts << r;
            used = headRowHeight;
        }
        used += rowHeights[r];
    }
    const int pages = int(pageStarts.size());

    QPen linePen(QColor(96, 96, 96));
    // Four pixels at 600 dpi, and at least one on coarse devices.
    linePen.setWidthF(std::max(1.0, dpi / 150.0));

    // Draws one cell's text in the font set on the painter, which must match metrics. The list
    // must hold at least one line.
    auto drawCell = [&](const QRectF &cell, const QStringList &lines, Qt::Alignment alignment,
                        const QFontMetricsF &metrics) {
        const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
        if (lines.size() > 1) {
            p.drawText(inner, int(alignment), lines.join(QLatin1Char('\n')));
            return;
        }
        const QString &text = lines.first();
        // Cuts a single line that still does not fit and ends it with an ellipsis. This also
        // covers the row numbers, whose column is not widened to its text.
        const QString shown = metrics.horizontalAdvance(text) > inner.width()
                                  ? metrics.elidedText(text, Qt::ElideRight, inner.width())
                                  : text;
        p.drawText(inner, int(alignment) | Qt::TextSingleLine, shown);
    };

    for (int page = 1; page <= pages; ++page) {
        // The first page is already open once the job has begun, so a new one is asked for from
        // the second on.
        if (page > 1 && !printer.newPage()) {
            printJob.abort(p);
            return fail(QStringLiteral("Printing stopped before page %1.").arg(page));
        }
        p.setPen(Qt::black);
        paintLines(p, headerBoxes, fonts, left, right, top, page);
        paintLines(p, footerBoxes, fonts, left, right, bottom - footerHeight, page);

        const int first = pageStarts[page - 1];
        // One past the page's last row: the start of the next page, or the row count on the last
        // page.
        const int last = page < pages ? pageStarts[page] : rowCount;
        qreal y = bodyTop;
        QList<qreal> rules{y}; // the tops and the foot of the printed rows
        if (job.columnHeaders) {
            p.setFont(headFont);
            qreal x = left;
            for (int c = 0; c < widths.size(); ++c) {
                const QRectF cell(x, y, widths[c], headRowHeight);
                p.fillRect(cell, QColor(224, 224, 224));
                const int col = job.rowNumbers ? c - 1 : c;
                if (col >= 0 && col < job.headerTexts.size())
                    drawCell(cell, headLines[c], Qt::AlignCenter, headFm);
                x += widths[c];
            }
            y += headRowHeight;
            rules << y;
        }
        // Needed on each page, since the header, footer and headings leave other fonts on the
        // painter.
        p.setFont(cellFont);
        for (int r = first; r < last; ++r) {
            const QList<GridPrintCell> &row = job.rows[r];
            qreal x = left;
            for (int c = 0; c < widths.size(); ++c) {
                const QRectF cell(x, y, widths[c], rowHeights[r]);
                // Moved on before the early exits below, so that a skipped cell still takes up its
                // place.
                x += widths[c];
                if (job.rowNumbers && c == 0) {
                    p.fillRect(cell, QColor(224, 224, 224));
                    drawCell(cell, rowLines[r][c], Qt::AlignCenter, fm);
                    continue;
                }
                const int col = job.rowNumbers ? c - 1 : c;
                if (col >= row.size() || col >= columns)
                    continue;
                const GridPrintCell &gc = row[col];
                if (gc.backColor.isValid())
                    p.fillRect(cell, gc.backColor);
                if (!gc.text.isEmpty()) {
                    // The pen goes back to black right after, so that the next row's number is not
                    // drawn in a cell's colour.
                    p.setPen(textColorOn(gc.backColor));
                    drawCell(cell, rowLines[r][c], gc.alignment, fm);
                    p.setPen(Qt::black);
                }
            }
            y += rowHeights[r];
            rules << y;
        }
        // Drawn after all the fills, which would otherwise cover half of each line.
        if (job.gridLines) {
            p.setPen(linePen);
            const qreal blockTop = bodyTop;
            const qreal blockBottom = y;
            for (qreal ly : rules)
                p.drawLine(QPointF(left, ly), QPointF(left + total, ly));
            qreal x = left;
            p.drawLine(QPointF(x, blockTop), QPointF(x, blockBottom));
            for (qreal w : widths) {
                x += w;
                p.drawLine(QPointF(x, blockTop), QPointF(x, blockBottom));
            }
            p.setPen(Qt::black);
        }
    }
    QString why;
    if (!printJob.finish(p, &why))
        return fail(why);
    return true;
}

} // namespace kivo
