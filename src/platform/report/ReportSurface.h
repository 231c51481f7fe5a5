#pragma once

#include <QColor>
#include <QFont>
#include <QLine>
#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace kivo {

// A report page in twips (1440 a inch), recorded once and played to any output (ReportOutput).
// Places are measured from the top-left corner of the text area: x from the left margin, y from
// the top margin. The settings (font, alignment, colours, pen, fill) apply to what is drawn next
// and are kept in each recorded step, so the recording reads as the page does.
enum class ReportAlign { Left, Center, Right };
enum class ReportPen { Solid, Dotted };

// Rectangles: FillStyle 0 draws the outline only; 1 fills the inside with FillColor as well.
inline constexpr int reportFillOutline = 0;
inline constexpr int reportFillSolid = 1;

struct ReportSettings
{
    QString family = QStringLiteral("Liberation Sans");
    double fontSize = 10; // points
    bool bold = false;
    bool emphasis = false; // italic
    ReportAlign align = ReportAlign::Left;
    QColor ForeColor = Qt::black; // text, lines and outlines
    QColor FillColor = Qt::black;
    QColor ObjectBKColor = Qt::white;
    int FillStyle = reportFillOutline;
    ReportAlign ObjectAlign = ReportAlign::Left; // kept for the bar helper; rectangles are placed by their corner
    int lineWidth = 15; // twips (15 = 0.75 pt)
    ReportPen pen = ReportPen::Solid;
    int lineSpacing = 100; // percent

    bool operator==(const ReportSettings &) const = default;
};

struct ReportStep
{
    enum class Kind { BlockText, Paragraph, TableRow, TextAt, Line, Rectangle };
    Kind kind = Kind::TextAt;
    ReportSettings settings; // as they stood when the step was recorded
    QRect rect;              // text and table: the block it fills; rectangle: x, y, width, height
    QLine segment;           // line: (x1, y1) to (x2, y2)
    QString text;
    QStringList lines;       // text as laid out, one entry a line
    QList<int> widths;       // table columns
    QStringList cells;
};

class ReportSurface
{
public:
    // Page set-up: A4 portrait by default; margins left, right, top, bottom in twips.
    void setPaper(const QSizeF &twips);
    void setMargins(int left, int right, int top, int bottom);
    QSizeF paperSize() const { return m_paper; }
    QMarginsF margins() const { return m_margins; }
    // The paper width in twips (11906 for A4).
    int pageWidth() const;

    // Everything recorded between the two forms one document; StartDoc forgets the previous one.
    void StartDoc();
    void EndDoc();
    bool isDocumentOpen() const { return m_open; }
    int pageCount() const { return 1; }
    int CurrentPage = 1;

    // "left|centre|right", printed in the font in force when set: the header centred in the top
    // margin, the footer in the bottom margin.
    void setHeader(const QString &parts);
    void setFooter(const QString &parts);
    QStringList header() const { return m_header; }
    QStringList footer() const { return m_footer; }
    ReportSettings headerSettings() const { return m_headerSettings; }
    ReportSettings footerSettings() const { return m_footerSettings; }
    void setPageBorder(bool on) { m_border = on; }
    bool pageBorder() const { return m_border; }

    ReportSettings settings;

    void setFontSize(double points) { settings.fontSize = points; }
    void setBold(bool on) { settings.bold = on; }
    void setEmphasis(bool on) { settings.emphasis = on; }
    void setAlignment(ReportAlign a) { settings.align = a; }
    void setTextColour(const QColor &c) { settings.ForeColor = c; }
    void setLineWidth(int twips) { settings.lineWidth = twips; }
    void setPen(ReportPen p) { settings.pen = p; }
    void setLineSpacing(int percent) { settings.lineSpacing = percent; }

    void setPosition(int x, int y) { m_x = x; m_y = y; }
    int currentX() const { return m_x; }
    int currentY() const { return m_y; }
    void setBlockWidth(int twips) { m_blockWidth = twips; }
    int blockWidth() const { return m_blockWidth; }

    // Text in the block at the current position, aligned in it; a paragraph likewise, its CR LF
    // (or LF) breaks kept and every line wrapped at the block width. Both move the position to
    // the line below their last.
    void blockText(const QString &text);
    void paragraph(const QString &text);
    // One table row at the current position: widths "2880|1720" and cells "a|b;".
    void tableRow(const QString &widths, const QString &row);
    // One line of text, its top left at (x, y), whatever the alignment.
    void textAt(int x, int y, const QString &text);
    void line(int x1, int y1, int x2, int y2);
    // Outline in ForeColor, filled with FillColor when FillStyle is 1. A negative width or height
    // extends left or up from (x, y).
    void DrawRectangle2(int x, int y, int width, int height);

    const QList<ReportStep> &steps() const { return m_steps; }

    // Space in twips between a table cell's frame and its text.
    static constexpr int tableCellPadding = 40;

    // The height in twips of one line of text in the given settings.
    static double lineHeight(const ReportSettings &s);
    // The text's lines wrapped at width (breaks kept).
    static QStringList wrap(const QString &text, const ReportSettings &s, int width);

private:
    // Appends a step with the settings in force.
    ReportStep &record(ReportStep::Kind kind, const QString &text = {});
    void layOut(ReportStep::Kind kind, const QString &text);

    QSizeF m_paper{11906, 16838};
    QMarginsF m_margins{720, 720, 720, 1080};
    bool m_open = false;
    bool m_border = false;
    QStringList m_header, m_footer;
    ReportSettings m_headerSettings, m_footerSettings;
    int m_x = 0, m_y = 0, m_blockWidth = 0;
    QList<ReportStep> m_steps;
};

// The font of a step in twips: its pixel size is the point size x 20.
QFont reportFont(const ReportSettings &s);

} // namespace kivo
