/*
 * Composes a one-page A4 report on a report surface from inputs that are already computed.
 * Initialize must run first, because it sets the paper whose width W() reads back; DrawPages then
 * opens the document, calls the drawing methods and closes it. The methods share the surface's
 * current font, pen, alignment and colour, so what one leaves set holds for the next. The parts
 * have fixed places in twips, and an over-long name or comment is therefore made to fit its space
 * instead of pushing the rest down.
 */
#include "admin/reports/IndividualReport.h"

#include "admin/core/printsetups/PrintSetups.h"
#include "admin/reports/ViewProLibrary.h"
#include "platform/report/ReportSurface.h"

#include <QLocale>

#include <cmath>

using kivo::ReportAlign;
using kivo::ReportPen;

namespace {

constexpr int footRuleY = 14540;   // the rule above the disclaimer
constexpr int commentWidth = 10080;
constexpr int nameWidth = 5760;
constexpr double nameFontSize = 14;
constexpr double smallestNameSize = 8; // the size of the page's smallest print
const QString continued = QStringLiteral("...");

bool fitsOneLine(const QString &text, const kivo::ReportSettings &s, int width)
{
    return kivo::ReportSurface::wrap(text, s, width).size() <= 1;
}

// The text followed by "...", cut at its end as far as the width needs.
QString elided(const QString &text, const kivo::ReportSettings &s, int width)
{
    QString kept = text;
    // One character goes per round until the text and the dots fit together; blanks before the
    // dots are trimmed. If nothing fits, the dots stand alone.
    while (!kept.isEmpty() && !fitsOneLine(kept.trimmed() + continued, s, width))
        kept.chop(1);
    return kept.trimmed() + continued;
}

} // namespace

// The surface, inputs and preferences are held by reference, so they must outlive this object.
IndividualReport::IndividualReport(kivo::ReportSurface &viewer, const IndividualReportInputs &inputs,
                                   const ReportPreferences &prefs)
    : m_viewer(viewer)
    , m_in(inputs)
    , m_prefs(prefs)
{
}

QString IndividualReport::fullTitle()
{
    return QStringLiteral("KIVO Vavu Dyslexia Screening");
}

int IndividualReport::W() const
{
    return m_viewer.pageWidth();
}

void IndividualReport::Initialize()
{
    m_viewer.setPaper(QSizeF(11906, 16838)); // A4 portrait
    m_viewer.setMargins(720, 720, 720, 1080);
    m_viewer.setLineSpacing(100);
}

void IndividualReport::DrawPages()
{
    kivo::ReportSurface &v = m_viewer;
    v.StartDoc();
    // Settings left on the surface by an earlier run would otherwise carry over into this page.
    v.settings = kivo::ReportSettings();
    Set_Header_Footer_And_Title();
    Draw_Pupil_InfoTable();

    v.setBold(true);
    v.setFontSize(24);
    v.setAlignment(ReportAlign::Center);
    v.setLineWidth(15);
    v.setPen(ReportPen::Solid);
    // Coordinates start at the left margin, so the text width is the paper less both side margins
    // of 720: 11906 - 1440 = 10466.
    v.line(0, 1672, W() - 1440, 1672);

    Draw_Dotted_Grid(1680, 2160, 5400, 2160);
    DrawThreeBars(1680, 2520);
    // A part that is switched off leaves its space blank; nothing below it moves up.
    if (m_prefs.reasoningBar) {
        Draw_Reasoning_Panel(8680, 2160, 648, 3600);
        Draw_Reasoning_Bar(8680, 2160, m_in.scores.NonVerbalCategory, QStringLiteral("blue"), 0);
        Draw_Reasoning_Bar(9680, 2160, m_in.scores.VerbalCategory, QStringLiteral("green"), 1000);
    }
    Display_Dyslexia_Probability(1680, 5040, m_in.scores.Probability);
    v.line(0, 6040, W() - 1440, 6040);

    if (m_prefs.guidance) {
        v.setFontSize(10);
        v.setBold(true);
        v.textAt(144, 6160, QStringLiteral("Guidance for interpretation"));
        v.setBold(false);
        Draw_Guidance_Text(0, 6480);
    }
    if (m_prefs.comments) {
        v.line(0, 8112, W() - 1440, 8112);
        v.setFontSize(10);
        v.setBold(true);
        v.textAt(144, 8184, QStringLiteral("Assessor's comments"));
        v.setBold(false);
        // The heading above prints even when there is no comment. The place 8544 is repeated in
        // fittedComment, which counts the room from it, so both must change together.
        Comments_Paragraph_New(144, 8544, 9);
    }
    v.setBold(false);
    v.line(0, footRuleY, W() - 1440, footRuleY);
    Disclaimer(32, 14600);
    v.EndDoc();
}

void IndividualReport::Set_Header_Footer_And_Title()
{
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(16);
    v.setBold(true);
    v.setHeader(QStringLiteral("|") + m_in.institution + QStringLiteral("|"));
    v.setFontSize(8);
    v.setBold(false);
    v.setFooter(QStringLiteral("|") + kivo::productLine() + QStringLiteral("|"));
    v.setPageBorder(m_prefs.pageBorder);

    v.setFontSize(10);
    v.setBold(true);
    v.setAlignment(ReportAlign::Center);
    v.setBlockWidth(8640);
    // Centred on the paper, then taken back by the left margin: (11906 - 8640) / 2 - 720 = 913.
    v.setPosition((W() - 8640) / 2 - 720, 80);
    v.blockText(fullTitle() + QStringLiteral(" - Individual Report    Printed on: ")
                + QLocale::system().toString(m_in.printedOn, QLocale::ShortFormat));

    // The name stays clear of the details table below it: a long name is set smaller, down to the
    // page's smallest print, then takes a second line, across the width of the page's text where
    // the name's block is too narrow for two. Only a name longer than the details allow is cut.
    v.setFontSize(nameFontSize);
    // Tries 14, 13.5, 13 and so on, measured with the bold set above. At 8 the loop stops whether
    // or not the name fits.
    while (v.settings.fontSize > smallestNameSize && !fitsOneLine(m_in.personName, v.settings, nameWidth))
        v.setFontSize(v.settings.fontSize - 0.5);
    int width = nameWidth;
    QString shown = m_in.personName;
    if (!fitsOneLine(shown, v.settings, width)) {
        // Two lines are tried at 5760 first; the wider 10466 is used only if that gives three or
        // more.
        if (kivo::ReportSurface::wrap(shown, v.settings, width).size() > 2)
            width = W() - 1440;
        const QStringList lines = kivo::ReportSurface::wrap(shown, v.settings, width);
        // Can hold only for the wider block, since the narrow one is kept for two lines at most.
        // The first line stays as wrapped and the remainder becomes one line ending in dots.
        if (lines.size() > 2)
            shown = lines.first() + QLatin1Char('\n')
                    + elided(shown.trimmed().mid(lines.first().size()).trimmed(), v.settings, width);
    }
    v.setBlockWidth(width);
    v.setPosition((W() - width) / 2 - 720, 480);
    v.blockText(shown);
}

void IndividualReport::Draw_Pupil_InfoTable()
{
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(9);
    v.setBold(false);
    v.setAlignment(ReportAlign::Left);
    v.setPosition((W() - 10360) / 2 - 360, 984);
    // The four column widths add up to 10360, the figure used for the position above.
    v.tableRow(QStringLiteral("2880|1720|2880|2880"),
               QStringLiteral("Test date: ") + m_in.testDate + QStringLiteral("|DOB: ") + m_in.dateOfBirth
                   + QStringLiteral("|   (Age: ") + m_in.ageText.trimmed() + QStringLiteral(")|User ID: ")
                   + m_in.userId + QStringLiteral(";"));
    v.setTextColour(Qt::black);
}

void IndividualReport::Draw_Dotted_Grid(int x, int y, int width, int height)
{
    kivo::ReportSurface &v = m_viewer;
    v.setLineWidth(4);
    v.setPen(ReportPen::Dotted);
    v.DrawRectangle2(x, y, width, height);
    // Eight inner lines split the width of 5400 into nine columns of 600, matching the 600 per
    // rating point in DrawThreeBars.
    for (int i = 1; i <= 8; ++i)
        v.line(x + 600 * i, y, x + 600 * i, y + height);
    v.setPen(ReportPen::Solid);
}

void IndividualReport::DrawThreeBars(int x, int y)
{
    kivo::ReportSurface &v = m_viewer;
    // The centred alignment of the rule before is still in force; the text starts at its place.
    v.setFontSize(12);
    v.setBold(true);
    v.textAt(4880, 1720, QStringLiteral("Graphical Profile"));

    v.setAlignment(ReportAlign::Left);
    v.setTextColour(Qt::black);
    v.setFontSize(10);
    v.setBold(false);
    v.textAt(80, 2548, QStringLiteral("Word recognition"));
    v.textAt(80, 3088, QStringLiteral("Word construction"));
    v.textAt(80, 3628, QStringLiteral("Memory"));

    v.setFontSize(8);
    // Each number starts at the middle of its column: 1680 + 600 - 300 = 1980 for the first.
    for (int i = 1; i <= 9; ++i)
        v.textAt(1680 + 600 * i - 300, 4320, QString::number(i));

    const kivo::PersonScores &s = m_in.scores;
    // A rating of 4 gives a bar 2400 wide, ending on the fourth inner grid line. The tops lie 540
    // apart, at 2520, 3060 and 3600, each 28 above the place of its caption.
    DrawBar(&v, x, y, s.RecognitionRating * 600, 360, s.RecognitionColour);
    DrawBar(&v, x, y + 540, s.ConstructionRating * 600, 360, s.ConstructionColour);
    DrawBar(&v, x, y + 1080, s.MemoryRating * 600, 360, s.MemoryColour);
}

void IndividualReport::Draw_Reasoning_Panel(int x, int y, int width, int height)
{
    kivo::ReportSurface &v = m_viewer;
    v.setLineWidth(4);
    v.setPen(ReportPen::Solid);
    v.line(7550, 1672, 7550, 6040);
    v.setFontSize(10);
    v.setBold(true);
    v.textAt(x, 1800, QStringLiteral("Reasoning Ability"));
    // Two equal boxes stand 1000 apart. Four dotted lines cut the height of 3600 into five steps
    // of 720, one per category. The pen goes back to solid so that the second box gets a solid
    // outline too.
    for (const int left : {x, x + 1000}) {
        v.DrawRectangle2(left, y, width, height);
        v.setPen(ReportPen::Dotted);
        for (int i = 1; i <= 4; ++i)
            v.line(left, y + 720 * i, left + width, y + 720 * i);
        v.setPen(ReportPen::Solid);
    }
    v.setFontSize(8);
    v.textAt(x, y + height, QStringLiteral("NonVerbal"));
    v.textAt(x + 1000, y + height, QStringLiteral("Verbal"));
    v.setFontSize(10);
    v.setBold(false);
}

// Bars grow upward from a common base: category 3 has top 1438 and height 2160, so with y at 2160
// it runs from 3598 to 5758. The label sits beside the bar's top step. labelOffset cancels the
// second box's shift: 9680 - 1000 gives 8680, so the labels of both bars share the space left of
// the first box.
void IndividualReport::Draw_Reasoning_Bar(int x, int y, int category, const QString &colourName, int labelOffset)
{
    struct Row
    {
        int top, height;
        const char *label;
        int labelX, labelY;
    };
    // Categories 1 (Low) to 5 (High); every bar ends at y + 3598.
    static const Row rows[5] = {
        {2878, 720, "Low", 720, 3178},
        {2158, 1440, "Below Average", 1080, 2458},
        {1438, 2160, "Average", 720, 1738},
        {718, 2880, "Above average", 1080, 1018},
        {-2, 3600, "High", 720, 300},
    };
    // A category outside 1 to 5 leaves the box empty, without bar or label, and never reaches the
    // table.
    if (category < 1 || category > 5)
        return;
    const Row &r = rows[category - 1];
    DrawBar(&m_viewer, x - 2, y + r.top, 648, r.height, colourName);
    Draw_Bar_Label(x - r.labelX - labelOffset, y + r.labelY, QString::fromLatin1(r.label), colourName);
}

void IndividualReport::Draw_Bar_Label(int x, int y, const QString &text, const QString &colourName)
{
    kivo::ReportSurface &v = m_viewer;
    // A colour name without a match keeps the current text colour. Black is restored at the end
    // because the colour stays set on the surface.
    if (const std::optional<QColor> c = barColour(colourName))
        v.setTextColour(*c);
    v.setFontSize(8);
    v.setBold(false);
    v.textAt(x, y, text);
    v.setTextColour(Qt::black);
}

void IndividualReport::Display_Dyslexia_Probability(int x, int y, const QString &probability)
{
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(12);
    v.setBold(true);
    // A partly tested person gets N/A, whatever probability text was passed.
    v.textAt(x, y, QStringLiteral("Probability of dyslexia:     ")
                       + (m_in.scores.PartiallyTested ? QStringLiteral("N/A") : probability));
    v.setBold(false);
}

void IndividualReport::Draw_Guidance_Text(int x, int y)
{
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(10);
    v.setBold(false);
    // Wrapped at the width of the page's text, so the lines stay above the comment rule.
    v.setBlockWidth(W() - 1440);
    v.setPosition(x, y);
    v.paragraph(m_in.lines[0] + QStringLiteral("\r\n") + m_in.lines[1] + QStringLiteral("\r\n") + m_in.lines[2]
                + QStringLiteral("\r\n") + m_in.lines[3]);
}

QString IndividualReport::fittedComment(const QString &text, double fontSize)
{
    // Measured with default settings apart from the size, so the surface must print with matching
    // ones; DrawPages turns bold off before the comment.
    kivo::ReportSettings s;
    s.fontSize = fontSize;
    const QStringList lines = kivo::ReportSurface::wrap(text, s, commentWidth);
    // The space is 14540 - 8544 = 5996 twips. If a line took 220, 27 whole lines would fit; a part
    // line is not counted.
    const int room = int(std::floor((footRuleY - 8544) / kivo::ReportSurface::lineHeight(s)));
    if (lines.size() <= room)
        return text;
    // last() below needs at least one kept line, so a single line must not be higher than 5996.
    QStringList kept = lines.mid(0, room);
    // The last line printed says that the comment goes on.
    kept.last() = elided(kept.last(), s, commentWidth);
    return kept.join(QStringLiteral("\r\n"));
}

void IndividualReport::Comments_Paragraph_New(int x, int y, double fontSize)
{
    if (m_in.commentText.isEmpty())
        return;
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(fontSize);
    v.setTextColour(Qt::black);
    v.setPen(ReportPen::Solid);
    v.setAlignment(ReportAlign::Left);
    v.setLineSpacing(100);
    v.setBlockWidth(commentWidth);
    v.setPosition(x, y);
    v.paragraph(fittedComment(m_in.commentText, fontSize));
}

void IndividualReport::Disclaimer(int x, int y)
{
    kivo::ReportSurface &v = m_viewer;
    v.setFontSize(8);
    v.setEmphasis(true);
    // Both lines stand below the rule at 14540: DrawPages passes 14600, which puts the second at
    // 14780.
    v.textAt(x, y,
             QStringLiteral("IMPORTANT: KIVO Vavu is a scientifically validated dyslexia screening program - it does not "
                            "purport to provide full diagnostic evidence of dyslexia."));
    v.textAt(x, y + 180,
             QStringLiteral("Vamor Research Limited accepts no liability for decisions taken on the basis of KIVO Vavu "
                            "results, as these are outside the company's control."));
    v.setEmphasis(false);
}
