/*
 * Composes the one-page report of a made-up person on a ReportSurface and checks the steps it
 * records: texts, rectangles, rules and their places in twips. The same surface is then printed to
 * a PDF file or to a queue of a private print server and read back as text or as a picture, which
 * shows whether the recorded page reaches paper. The preview dialog is driven by clicks, with its
 * message boxes and printer dialogs scripted, so a test sets the next dialog's answer before it
 * clicks. That script and the report printer are shared by the whole run: init() resets the first,
 * and the test that changes the second puts it back.
 */
#include "FileSizeLimit.h"
#include "OrdinaryUser.h"
#include "PdfReadBack.h"
#include "PrintServer.h"

#include "admin/reports/IndividualReport.h"
#include "admin/reports/PrintDialogLibrary.h"
#include "admin/reports/ReportPreviewDialog.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/PrintDialogs.h"
#include "platform/Prompt.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportSurface.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kivo;

namespace {

// Long enough to wrap across the page's text width, so the guidance paragraph must come out with
// more lines than it was given.
const QString longLine = QStringLiteral(
    "Word construction is red, memory is amber and word recognition is green; taken together with average "
    "verbal reasoning these results suggest a moderate probability of dyslexia.");

// A person tested in full: recognition 2 (green), construction 8 (red), memory 5 (orange); non-verbal
// category 2 and verbal 4.
IndividualReportInputs fullyTested()
{
    // The expected texts and places in the tests below follow from these values, so a change here
    // changes them too. A rating of 8, for example, is expected as a bar 8 * 600 = 4800 twips
    // wide.
    IndividualReportInputs in;
    in.institution = QStringLiteral("Riverside College");
    in.personName = QStringLiteral("Amira Okafor");
    in.dateOfBirth = QStringLiteral("15/12/80");
    // The outer spaces do not reach the page while the two inner ones do: the expected table cell
    // is "   (Age: 24 y  9 m)".
    in.ageText = QStringLiteral(" 24 y  9 m ");
    in.testDate = QStringLiteral("14/09/2005");
    in.userId = QStringLiteral("OKAFAM01");
    // The empty entry is a line of its own: joined with CR LF it gives the blank line between the
    // first two guidance texts.
    in.lines = {longLine, QString(), QStringLiteral("General ability is estimated to be average."),
                QStringLiteral("CAUTION: consult the manual.")};
    in.scores.RecognitionRating = 2;
    in.scores.RecognitionColour = QStringLiteral("green");
    in.scores.ConstructionRating = 8;
    in.scores.ConstructionColour = QStringLiteral("red");
    in.scores.MemoryRating = 5;
    in.scores.MemoryColour = QStringLiteral("orange");
    in.scores.NonVerbalCategory = 2;
    in.scores.VerbalCategory = 4;
    in.scores.Probability = QStringLiteral("Moderate");
    in.commentText = QStringLiteral("Calm and attentive throughout.\r\nRecommend a full assessment.");
    // A fixed day keeps the title's "Printed on: 05/03/2026" the same whenever the test is run.
    in.printedOn = QDate(2026, 3, 5);
    return in;
}

// Only word recognition and the verbal test taken; no comment.
IndividualReportInputs partlyTested()
{
    // A rating or category of 0 stands for a test not taken, whatever its colour says. The
    // probability is set to "Low" on purpose of contrast: with PartiallyTested true the page is
    // expected to print "N/A" instead.
    IndividualReportInputs in = fullyTested();
    in.scores.ConstructionRating = 0;
    in.scores.ConstructionColour = QStringLiteral("green");
    in.scores.MemoryRating = 0;
    in.scores.MemoryColour = QStringLiteral("green");
    in.scores.NonVerbalCategory = 0;
    in.scores.Probability = QStringLiteral("Low");
    in.scores.PartiallyTested = true;
    in.commentText.clear();
    return in;
}

ReportSurface compose(const IndividualReportInputs &in, const ReportPreferences &prefs = {})
{
    // The report draws into the page it is given, and Initialize() must run before DrawPages().
    // The finished page is returned by value, so it can be examined after the report object is
    // gone.
    ReportSurface page;
    IndividualReport report(page, in, prefs);
    report.Initialize();
    report.DrawPages();
    return page;
}

// Finds the first step whose whole text equals the given one; a part of a text does not match. The
// result points into the page's steps, so the page must stay alive and unchanged while it is used.
// Null means that the text is not on the page.
const ReportStep *textStep(const ReportSurface &page, const QString &text)
{
    for (const ReportStep &s : page.steps()) {
        if (s.kind != ReportStep::Kind::Line && s.kind != ReportStep::Kind::Rectangle && s.text == text)
            return &s;
    }
    return nullptr;
}

// Looks for a rule across the whole text width. Positions count from the left margin, so it runs
// from 0 to the page width less both side margins of 720: 11906 - 1440 = 10466. A shorter line at
// the same height does not count.
bool hasLineAt(const ReportSurface &page, int y)
{
    for (const ReportStep &s : page.steps()) {
        if (s.kind == ReportStep::Kind::Line && s.segment == QLine(0, y, page.pageWidth() - 1440, y))
            return true;
    }
    return false;
}

// Rectangles as (rect, filled colour or invalid for an outline).
QList<std::pair<QRect, QColor>> rectangles(const ReportSurface &page)
{
    // A bar yields two entries, its outline with an invalid colour and its inside with the fill
    // colour. Tests that count rectangles must reckon with both.
    QList<std::pair<QRect, QColor>> out;
    for (const ReportStep &s : page.steps()) {
        if (s.kind == ReportStep::Kind::Rectangle)
            out.append({s.rect, s.settings.FillStyle == reportFillSolid ? s.settings.FillColor : QColor()});
    }
    return out;
}

// Both disclaimers are sought as the whole text of one step and again as one line of the printed
// page, so each has to fit on a single line.
const QString disclaimer1 = QStringLiteral(
    "IMPORTANT: KIVO Vavu is a scientifically validated dyslexia screening program - it does not purport to provide "
    "full diagnostic evidence of dyslexia.");
const QString disclaimer2 = QStringLiteral(
    "Vamor Research Limited accepts no liability for decisions taken on the basis of KIVO Vavu results, as these are "
    "outside the company's control.");

// Where each printed line of text stands on the page, from the recorded steps: the glyphs' box of
// every line (its advance by the ascent and descent of its font), and a table row's frame.
QList<std::pair<QString, QRectF>> textBoxes(const ReportSurface &page)
{
    QList<std::pair<QString, QRectF>> out;
    for (const ReportStep &s : page.steps()) {
        // A table row counts as one box, its frame, with the cells' texts joined by "|". Cells of
        // the same row are therefore not checked against each other.
        if (s.kind == ReportStep::Kind::TableRow) {
            out.append({s.cells.join(QLatin1Char('|')), QRectF(s.rect)});
            continue;
        }
        if (s.kind == ReportStep::Kind::Line || s.kind == ReportStep::Kind::Rectangle)
            continue;
        const QFontMetricsF fm(reportFont(s.settings));
        const double step = ReportSurface::lineHeight(s.settings);
        // Alignment shifts a line only in steps that have a block to align in; a TextAt step
        // starts at its own x even if its settings name another alignment.
        const bool aligned = s.kind != ReportStep::Kind::TextAt;
        for (int i = 0; i < s.lines.size(); ++i) {
            const QString &line = s.lines[i];
            // Blank lines print nothing and get no box, but they still use up an index, so the
            // lines after them keep their proper height.
            if (line.trimmed().isEmpty())
                continue;
            const double width = fm.horizontalAdvance(line);
            double x = s.rect.left();
            if (aligned && s.settings.align == ReportAlign::Center)
                x += (s.rect.width() - width) / 2;
            else if (aligned && s.settings.align == ReportAlign::Right)
                x += s.rect.width() - width;
            out.append({line, QRectF(x, s.rect.top() + i * step, width, fm.height())});
        }
    }
    return out;
}

// Pairs of printed texts that run into each other.
QStringList overlappingTexts(const ReportSurface &page)
{
    const auto boxes = textBoxes(page);
    QStringList out;
    for (int i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 compares each pair once and no box with itself. QRectF::intersects()
        // needs a shared area, so lines whose boxes merely touch are not reported.
        for (int j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].second.intersects(boxes[j].second))
                out << boxes[i].first + QStringLiteral(" / ") + boxes[j].first;
        }
    }
    return out;
}

// The page printed to a PDF file, read back line by line.
QStringList printedLines(const ReportSurface &page)
{
    // The folder and its PDF vanish when this function returns, so the text is read before that. A
    // failed print gives an empty list, which callers have to tell from a page's text.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return printReport(page, printer) ? pdfreadback::textLines(pdf) : QStringList();
}

const ReportStep *tableStep(const ReportSurface &page)
{
    for (const ReportStep &s : page.steps()) {
        if (s.kind == ReportStep::Kind::TableRow)
            return &s;
    }
    return nullptr;
}

// The click goes to the caption label inside the HotLabel, near its corner. If the control is
// missing, QVERIFY2 marks the test as failed but returns only from this helper, so the calling
// test runs on.
void clickCommand(QWidget *dialog, const char *name)
{
    auto *h = dialog->findChild<HotLabel *>(QString::fromLatin1(name));
    QVERIFY2(h, name);
    QTest::mouseClick(h->findChild<QWidget *>(QStringLiteral("lblCaption")), Qt::LeftButton, {}, QPoint(2, 2));
}

// The event is sent straight to the widget and handled before sendEvent() returns. The hint can be
// read at once, and the real pointer's place does not matter.
void moveOver(QWidget *w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Tells which zoom marker has a picture: 0 for 100 %, 1 for 67 % and 2 for 40 %. It gives -1 when
// none is marked and -2 when more than one is, so a marker left behind by the previous zoom cannot
// pass as a right answer.
int markedZoom(QWidget *dialog)
{
    int marked = -1;
    for (int i = 0; i < 3; ++i) {
        auto *image = dialog->findChild<QLabel *>(QStringLiteral("Image1_%1").arg(i));
        if (image && !image->pixmap().isNull()) {
            if (marked != -1)
                return -2; // two markers
            marked = i;
        }
    }
    return marked;
}

} // namespace

// Tests that need the print server or the PDF reading tools fail when these are missing instead of
// being skipped, so a run without them is never green.
class TestIndividualReport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row. Boxes and dialog
    // answers left by one case would otherwise be counted in the next.
    void init()
    {
        Prompt::setScripted(true);
        Prompt::clearShown();
        PrintDialogs::setScripted(true);
        PrintDialogs::clear();
    }

    void pageOfAFullyTestedPerson()
    {
        // Measures are in twips, 1440 to the inch; 11906 is the width of an A4 sheet. Text places
        // are taken from the margins, not from the sheet's edge.
        const ReportSurface page = compose(fullyTested());
        QCOMPARE(page.pageWidth(), 11906);
        QCOMPARE(page.margins(), QMarginsF(720, 720, 720, 1080));
        QCOMPARE(page.header(), QStringList({"", "Riverside College", ""}));
        QCOMPARE(page.headerSettings().fontSize, 16.0);
        QVERIFY(page.headerSettings().bold);
        QCOMPARE(page.footer(),
                 QStringList({"", "KIVO Vavu Dyslexia Screening Version 5.13       [26 May 2015]", ""}));
        QCOMPARE(page.footerSettings().fontSize, 8.0);
        QVERIFY(page.pageBorder());

        const ReportStep *title =
            textStep(page, "KIVO Vavu Dyslexia Screening - Individual Report    Printed on: 05/03/2026");
        QVERIFY(title);
        // A block centred on the sheet, then moved into the margin's coordinates: (11906 - 8640) /
        // 2 = 1633, less the left margin of 720, gives x 913. The name's block of 5760 comes to
        // 2353 in the same way.
        QCOMPARE(title->rect.topLeft(), QPoint((11906 - 8640) / 2 - 720, 80));
        QCOMPARE(title->rect.width(), 8640);
        QCOMPARE(title->settings.align, ReportAlign::Center);
        const ReportStep *name = textStep(page, "Amira Okafor");
        QVERIFY(name);
        QCOMPARE(name->rect.topLeft(), QPoint((11906 - 5760) / 2 - 720, 480));
        QCOMPARE(name->settings.fontSize, 14.0);

        const auto table = std::find_if(page.steps().begin(), page.steps().end(),
                                        [](const ReportStep &s) { return s.kind == ReportStep::Kind::TableRow; });
        QVERIFY(table != page.steps().end());
        QCOMPARE(table->cells, QStringList({"Test date: 14/09/2005", "DOB: 15/12/80", "   (Age: 24 y  9 m)",
                                            "User ID: OKAFAM01"}));
        QCOMPARE(table->widths, QList<int>({2880, 1720, 2880, 2880}));
        // The four widths add up to 10360, so half the spare room is 773. Here 360 is taken off,
        // not the 720 used for the text blocks, which puts the table at x 413.
        QCOMPARE(table->rect.topLeft(), QPoint((11906 - 10360) / 2 - 360, 984));

        QCOMPARE(textStep(page, "Graphical Profile")->rect.topLeft(), QPoint(4880, 1720));
        // Each figure of the scale stands half a rating point before the end of its step: 1 at
        // 1680 + 600 - 300 = 1980 and 9 at 6780, on the scale whose bars start at x 1680.
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(textStep(page, QString::number(i))->rect.topLeft(), QPoint(1680 + 600 * i - 300, 4320));

        // Bars: 600 twips a rating point, black outline, the colour 20 twips inside.
        const auto rects = rectangles(page);
        // The ratings 2, 8 and 5 give widths of 1200, 4800 and 3000. Taking 20 off each side
        // leaves an inside of 1160 by 320 for the first. The rows follow one another at steps of
        // 540.
        const QList<std::pair<QRect, QColor>> bars = {
            {QRect(1680, 2520, 1200, 360), QColor()}, {QRect(1700, 2540, 1160, 320), QColor(0, 192, 0)},
            {QRect(1680, 3060, 4800, 360), QColor()}, {QRect(1700, 3080, 4760, 320), QColor(255, 0, 0)},
            {QRect(1680, 3600, 3000, 360), QColor()}, {QRect(1700, 3620, 2960, 320), QColor(255, 128, 0)},
        };
        // The bars are looked up by value, so the order of drawing is left free and only the
        // failing bar's place is named in the message.
        for (const auto &bar : bars)
            QVERIFY2(rects.contains(bar), qPrintable(QStringLiteral("bar at %1,%2").arg(bar.first.x()).arg(bar.first.y())));

        // Reasoning: non-verbal 2 and verbal 4; both labels at x 7600.
        const ReportStep *below = textStep(page, "Below Average");
        QVERIFY(below);
        // A category is worth 720 twips of height, so the label of category 4 stands 2 * 720 =
        // 1440 above that of category 2: 4618 - 1440 = 3178.
        QCOMPARE(below->rect.topLeft(), QPoint(7600, 4618));
        QCOMPARE(below->settings.ForeColor, QColor(0, 0, 255));
        const ReportStep *above = textStep(page, "Above average");
        QVERIFY(above);
        QCOMPARE(above->rect.topLeft(), QPoint(7600, 3178));
        QCOMPARE(above->settings.ForeColor, QColor(0, 192, 0));
        // Both insides end at the same foot, y 5738: 4338 + 1400 and 2898 + 2840. Their heights
        // are 720 for each category less the inset of 20 above and below, so 2 * 720 - 40 = 1400.
        QVERIFY(rects.contains({QRect(8698, 4338, 608, 1400), QColor(0, 0, 255)}));  // category 2 bar inside
        QVERIFY(rects.contains({QRect(9698, 2898, 608, 2840), QColor(0, 192, 0)}));  // category 4 bar inside

        QVERIFY(textStep(page, "Probability of dyslexia:     Moderate"));

        const ReportStep *guidance = textStep(page, longLine + "\r\n\r\nGeneral ability is estimated to be average."
                                                                "\r\nCAUTION: consult the manual.");
        QVERIFY(guidance);
        QCOMPARE(guidance->rect.topLeft(), QPoint(0, 6480));
        QCOMPARE(guidance->rect.width(), 11906 - 1440);
        QVERIFY(guidance->lines.size() >= 5); // the long line wraps, the empty line is kept
        // The rule above the comments is at 8112, so the guidance has to end before it or it would
        // run into the next section.
        QVERIFY(guidance->rect.bottom() < 8112);

        const ReportStep *comment = textStep(page, "Calm and attentive throughout.\r\nRecommend a full assessment.");
        QVERIFY(comment);
        QCOMPARE(comment->rect.topLeft(), QPoint(144, 8544));
        QCOMPARE(comment->rect.width(), 10080);
        QCOMPARE(comment->settings.fontSize, 9.0);

        const ReportStep *d1 = textStep(page, disclaimer1);
        const ReportStep *d2 = textStep(page, disclaimer2);
        QVERIFY(d1 && d2);
        // Both disclaimers stand under the foot rule at 14540, which is why a comment may not
        // reach below that rule.
        QCOMPARE(d1->rect.topLeft(), QPoint(32, 14600));
        QCOMPARE(d2->rect.topLeft(), QPoint(32, 14780));
        QVERIFY(d1->settings.emphasis && d2->settings.emphasis);
        // These are the rules under the person's details, under the profile, above the comments
        // and above the disclaimers.
        for (int y : {1672, 6040, 8112, 14540})
            QVERIFY2(hasLineAt(page, y), qPrintable(QString::number(y)));
    }

    void partlyTestedPerson()
    {
        // The fully tested page's places are reused here, so the two tests have to be changed
        // together when the layout moves.
        const ReportSurface page = compose(partlyTested());
        QVERIFY(textStep(page, "Probability of dyslexia:     N/A"));
        const auto rects = rectangles(page);
        // Ratings of 0: outlines of width 0 only.
        QVERIFY(rects.contains({QRect(1680, 3060, 0, 360), QColor()}));
        QVERIFY(rects.contains({QRect(1680, 3600, 0, 360), QColor()}));
        // Non-verbal category 0: its box without a bar or a label; the verbal side as before.
        QVERIFY(rects.contains({QRect(8680, 2160, 648, 3600), QColor()}));
        // A bar for the non-verbal side would have its outline at x 8678, 20 to the left of the
        // inside at 8698. The empty box itself starts at 8680, so it does not set off this check.
        for (const auto &r : rects)
            QVERIFY(r.first.x() != 8678);
        QVERIFY(!textStep(page, "Below Average"));
        QVERIFY(textStep(page, "Above average"));
        // Comments ticked, no comment: the rule and the heading only.
        QVERIFY(hasLineAt(page, 8112));
        QVERIFY(textStep(page, "Assessor's comments"));
        // No step of whatever kind may stand at the comment's place, so an empty paragraph
        // recorded there fails as well.
        for (const ReportStep &s : page.steps())
            QVERIFY(s.rect.topLeft() != QPoint(144, 8544));
    }

    void preferencesLeaveOutTheirParts()
    {
        ReportPreferences none;
        // All four options are switched off together, so what remains is the part of the page that
        // no preference governs.
        none.guidance = none.comments = none.pageBorder = none.reasoningBar = false;
        const ReportSurface page = compose(fullyTested(), none);
        QVERIFY(!page.pageBorder());
        for (const char *gone : {"Reasoning Ability", "NonVerbal", "Verbal", "Below Average", "Above average",
                                    "Guidance for interpretation", "Assessor's comments"})
            QVERIFY2(!textStep(page, QString::fromUtf8(gone)), gone);
        QVERIFY(!hasLineAt(page, 8112));
        for (const ReportStep &s : page.steps()) {
            // Only the guidance and the comment are recorded as paragraphs, so with both left out
            // none may remain. The upright line at x 7550 parts the profile from the reasoning
            // side and has to go with the latter.
            QVERIFY(s.kind != ReportStep::Kind::Paragraph);
            QVERIFY(s.segment != QLine(7550, 1672, 7550, 6040));
        }
        for (int y : {1672, 6040, 14540})
            QVERIFY(hasLineAt(page, y));
        QVERIFY(textStep(page, "Amira Okafor") && textStep(page, "Probability of dyslexia:     Moderate")
                && textStep(page, disclaimer1) && textStep(page, disclaimer2));
        // Each bar counts twice, for its outline and its inside, which makes 1 + 3 * 2 = 7
        // rectangles; a leftover of the reasoning side would raise the number.
        QCOMPARE(rectangles(page).size(), 1 + 6); // the dotted grid's box and the three bars
    }

    void longCommentStopsAboveTheFootRule()
    {
        IndividualReportInputs in = fullyTested();
        // Three hundred repeats are far more than the 14540 - 8544 = 5996 twips between the
        // comment's start and the foot rule can hold.
        in.commentText = QString(QStringLiteral("A comment that goes on and on about the session. ")).repeated(300);
        const ReportSurface page = compose(in);
        const auto comment = std::find_if(page.steps().begin(), page.steps().end(), [](const ReportStep &s) {
            return s.kind == ReportStep::Kind::Paragraph && s.rect.topLeft() == QPoint(144, 8544);
        });
        QVERIFY(comment != page.steps().end());
        QVERIFY(comment->lines.size() > 20);
        // The end is taken as top plus height because QRect::bottom() is one less than that.
        // Together with the check below it pins the number of lines: one line more would cross the
        // rule, and one fewer would leave room unused.
        QVERIFY(comment->rect.top() + comment->rect.height() <= 14540);
        const double lineHeight = ReportSurface::lineHeight(comment->settings);
        QVERIFY(comment->rect.top() + comment->rect.height() + lineHeight > 14540); // no room for one more line
    }

    // The name prints whole and never covers the details table: on one line in its block, in
    // smaller type when long, down to 8 pt; then on two lines at 8 pt, across the text's width where
    // the block is too narrow. Only a name longer than the details allow is cut.
    void namePrintsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("printed"); // the name's lines
        QTest::addColumn<double>("size");         // 0: smaller than 14 pt and not under 8 pt
        QTest::addColumn<int>("width");           // of the name's block
        const QString sixty = QStringLiteral("Mary-Catherine Josephine Featherstonehaugh-Wolstenholme Ives");
        // The lengths are checked because the rows stand for the limits of the details; a slip in
        // editing these names would quietly weaken the case.
        QCOMPARE(sixty.size(), 60);
        // The longest forename and surname the details take, as wide as such letters make them.
        const QString forename = QStringLiteral("ALEXANDRINA-MAXIMILIANA WILHELMINA BARTHOLOMEWSKAJ");
        const QString surname = QStringLiteral("FEATHERSTONEHAUGH-WOLSTENHOLME MONTGOMERY-DALRYMPL");
        QCOMPARE(forename.size(), 50);
        QCOMPARE(surname.size(), 50);
        const QString w50 = QString(50, QLatin1Char('W'));
        QTest::newRow("short name") << "Amira Okafor" << QStringList{"Amira Okafor"} << 14.0 << 5760;
        QTest::newRow("two forenames, double-barrelled surname") << sixty << QStringList{sixty} << 0.0 << 5760;
        QTest::newRow("longest forename and surname")
            << forename + QLatin1Char(' ') + surname << QStringList{forename, surname} << 8.0 << 5760;
        // Here the block is as wide as the text, 11906 - 1440 = 10466, so its expected left edge
        // is (11906 - 10466) / 2 - 720 = 0.
        QTest::newRow("longest names of the widest letter")
            << w50 + QLatin1Char(' ') + w50 << QStringList{w50, w50} << 8.0 << 10466;
        const QString w80 = QString(80, QLatin1Char('W'));
        // Where such a name is cut depends on the font, so "..." stands in the expected lines as a
        // mark for a cut name and not as text to compare.
        QTest::newRow("longer than the details allow")
            << w80 + QLatin1Char(' ') + w80 << QStringList{QStringLiteral("..."), QStringLiteral("...")} << 8.0 << 10466;
    }

    void namePrintsWhole()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, printed);
        QFETCH(double, size);
        QFETCH(int, width);
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        IndividualReportInputs in = fullyTested();
        in.personName = name;
        const ReportSurface page = compose(in);

        const ReportStep *nameStep = nullptr;
        // The name is found by its kind and height, not by its text, since a long name may be
        // split over two lines or cut.
        for (const ReportStep &s : page.steps()) {
            if (s.kind == ReportStep::Kind::BlockText && s.rect.top() == 480)
                nameStep = &s;
        }
        QVERIFY(nameStep);
        QCOMPARE(nameStep->rect.topLeft(), QPoint((11906 - width) / 2 - 720, 480));
        QCOMPARE(nameStep->rect.width(), width);
        QVERIFY(nameStep->settings.bold);
        if (size > 0)
            QCOMPARE(nameStep->settings.fontSize, size);
        else
            QVERIFY(nameStep->settings.fontSize < 14.0 && nameStep->settings.fontSize >= 8.0);
        QCOMPARE(nameStep->lines.size(), printed.size());
        const bool cut = printed.last() == QLatin1String("...");
        if (cut) {
            // A line of the name, then as much of the rest as the line holds and "...".
            QVERIFY2(nameStep->lines.first() == name.left(nameStep->lines.first().size()), qPrintable(nameStep->lines.first()));
            QVERIFY2(nameStep->lines.last().endsWith(QStringLiteral("W...")), qPrintable(nameStep->lines.last()));
            // From here on the lines found on the page are the expected ones, so the check of the
            // read-back print below works for a cut name too. The comparison that follows is then
            // met of itself and matters only for names printed whole.
            printed = nameStep->lines;
        }
        QCOMPARE(nameStep->lines, printed);
        // Each line is measured in the font recorded for the step, so a name set in smaller type
        // is judged at that size.
        for (const QString &line : nameStep->lines)
            QVERIFY(QFontMetricsF(reportFont(nameStep->settings)).horizontalAdvance(line) <= width);
        const ReportStep *table = tableStep(page);
        QVERIFY(table);
        QVERIFY2(nameStep->rect.bottom() < table->rect.top(),
                 qPrintable(QStringLiteral("%1 >= %2").arg(nameStep->rect.bottom()).arg(table->rect.top())));
        const QStringList overlaps = overlappingTexts(page);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));

        // The printed page holds the name's lines one below the other, then the details.
        const QStringList lines = printedLines(page);
        const QString all = lines.join(QLatin1Char('\n'));
        const qsizetype first = lines.indexOf(printed.first());
        // Index 0 is the institution's header and -1 means not found, so the name must come at 1
        // or later.
        QVERIFY2(first > 0, qPrintable(all));
        // Taking one line more than the name has shows that the details follow directly, with
        // nothing lost or slipped in between.
        QCOMPARE(lines.mid(first, printed.size() + 1),
                 printed + QStringList{"Test date: 14/09/2005 DOB: 15/12/80 (Age: 24 y 9 m) User ID: OKAFAM01"});
    }

    // The texts of whole pages stand clear of one another.
    void printedTextsKeepClear_data()
    {
        QTest::addColumn<bool>("partly");
        QTest::newRow("fully tested") << false;
        QTest::newRow("partly tested") << true;
    }

    void printedTextsKeepClear()
    {
        QFETCH(bool, partly);
        const ReportSurface page = compose(partly ? partlyTested() : fullyTested());
        // Two texts cannot overlap on a nearly empty page, so a minimum of boxes makes sure that
        // the check below has something to compare.
        QVERIFY(textBoxes(page).size() > 25);
        const QStringList overlaps = overlappingTexts(page);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
    }

    // A comment cut at the foot rule ends its last printed line with "..."; one that fits is
    // printed as it is.
    void cutCommentSaysItGoesOn_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("cut");
        QStringList notes;
        // Sixty lines of 9 pt type need at least 60 * 180 = 10800 twips, well over the 5996 there
        // are, while the five used in the last row fit.
        for (int i = 1; i <= 60; ++i)
            notes << QStringLiteral("Note %1").arg(i);
        QTest::newRow("many short lines") << notes.join(QStringLiteral("\r\n")) << true;
        QTest::newRow("running text")
            << QString(QStringLiteral("A comment that goes on and on about the session. ")).repeated(300) << true;
        QTest::newRow("a few lines that fit") << notes.mid(0, 5).join(QStringLiteral("\r\n")) << false;
    }

    void cutCommentSaysItGoesOn()
    {
        QFETCH(QString, comment);
        QFETCH(bool, cut);
        IndividualReportInputs in = fullyTested();
        in.commentText = comment;
        const ReportSurface page = compose(in);
        const auto step = std::find_if(page.steps().begin(), page.steps().end(), [](const ReportStep &s) {
            return s.kind == ReportStep::Kind::Paragraph && s.rect.topLeft() == QPoint(144, 8544);
        });
        QVERIFY(step != page.steps().end());
        const QStringList lines = step->lines;
        QVERIFY(step->rect.top() + step->rect.height() <= 14540);
        // Dots on an earlier line would mean that the text was cut before the room was used up, so
        // only the last line may carry them.
        for (int i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(!lines[i].endsWith(QStringLiteral("...")), qPrintable(lines[i]));
        QCOMPARE(lines.last().endsWith(QStringLiteral("...")), cut);
        // The numbered notes are short enough not to wrap, so line i must be note i + 1. The
        // running text breaks where the font decides and is left out of this check.
        if (comment.startsWith(QStringLiteral("Note"))) {
            // Each printed line is the note of its number, the last one followed by "...".
            for (int i = 0; i < lines.size(); ++i)
                QCOMPARE(lines[i], QStringLiteral("Note %1").arg(i + 1) + (cut && i + 1 == lines.size() ? "..." : ""));
            // Sixty notes hold 59 line breaks, so the comment has 59 + 1 lines. Fewer printed
            // lines means that it was cut, and the same number that it was not.
            QCOMPARE(lines.size() < comment.count(QStringLiteral("\r\n")) + 1, cut);
        }
        if (cut) // nothing more fits above the rule
            QVERIFY(step->rect.top() + step->rect.height() + ReportSurface::lineHeight(step->settings) > 14540);
    }

    void printedReportReadsBack()
    {
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        const ReportSurface page = compose(fullyTested());
        const QStringList lines = printedLines(page);
        QVERIFY2(!lines.isEmpty(), "nothing printed");
        const QString all = lines.join(QLatin1Char('\n'));
        // Lines are read from the top down, so the header comes first and the footer last. Runs of
        // spaces come back as one, which is why the texts expected here have single spaces where
        // the recorded steps have several.
        QCOMPARE(lines.first(), QStringLiteral("Riverside College"));
        QCOMPARE(lines.last(), QStringLiteral("KIVO Vavu Dyslexia Screening Version 5.13 [26 May 2015]"));
        for (const QString &expected :
             {QStringLiteral("KIVO Vavu Dyslexia Screening - Individual Report Printed on: 05/03/2026"),
              QStringLiteral("Amira Okafor"),
              QStringLiteral("Test date: 14/09/2005 DOB: 15/12/80 (Age: 24 y 9 m) User ID: OKAFAM01"),
              QStringLiteral("Probability of dyslexia: Moderate"), QStringLiteral("Guidance for interpretation"),
              QStringLiteral("General ability is estimated to be average."),
              QStringLiteral("CAUTION: consult the manual."), QStringLiteral("Assessor's comments"),
              QStringLiteral("Calm and attentive throughout."), QStringLiteral("Recommend a full assessment."),
              disclaimer1, disclaimer2})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + all));
        // These headings may share a line with text beside them, so they are sought anywhere in
        // the page's text and not as lines of their own.
        QVERIFY2(all.contains(QStringLiteral("Graphical Profile")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Reasoning Ability")));
    }

    void zoomAndPreferencesOnTheScreen()
    {
        ReportPreviewDialog dialog(fullyTested());
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("Form91"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("KIVO Vavu Report Print Preview"));
        for (const char *box : {"Check1", "Check2", "Check3", "Check4"})
            QVERIFY(dialog.findChild<QCheckBox *>(box)->isChecked());
        QCOMPARE(dialog.preview()->zoom(), 40);
        QCOMPARE(markedZoom(&dialog), 2);
        QCOMPARE(dialog.hint(), QString());

        clickCommand(&dialog, "HotLabel4");
        QCOMPARE(dialog.preview()->zoom(), 100);
        QCOMPARE(markedZoom(&dialog), 0);
        clickCommand(&dialog, "HotLabel5");
        QCOMPARE(dialog.preview()->zoom(), 67);
        QCOMPARE(markedZoom(&dialog), 1);
        // The zoom is put back to 100 % first; from 40 % the return to 40 % after the box is
        // ticked off would not show.
        clickCommand(&dialog, "HotLabel4");

        // A box ticked off composes the page again, back at 40 %.
        auto *border = dialog.findChild<QCheckBox *>("Check1");
        QTest::mouseClick(border, Qt::LeftButton);
        QVERIFY(!border->isChecked());
        QVERIFY(!dialog.page().pageBorder());
        QCOMPARE(dialog.preview()->zoom(), 40);
        QCOMPARE(markedZoom(&dialog), 2);
        // The second box governs the reasoning side alone. The page is fetched again after each
        // click because the dialog composes it anew.
        QTest::mouseClick(dialog.findChild<QCheckBox *>("Check2"), Qt::LeftButton);
        QVERIFY(!textStep(dialog.page(), "Reasoning Ability"));
        QVERIFY(textStep(dialog.page(), "Guidance for interpretation"));
    }

    void hints_data()
    {
        // The hints are compared letter for letter with what the dialog shows, so a wording
        // changed there has to be changed here as well.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Report Main Page") << "HotLabel1" << "Return to the main reports page";
        QTest::newRow("Print") << "HotLabel2" << "Print out the report as one A4 sheet.";
        QTest::newRow("Copy") << "HotLabel3" << "Copy the report to the clipboard as a picture (PNG, SVG and PDF).";
        QTest::newRow("Zoom 100%") << "HotLabel4"
                                   << "Show the report at full size. You can use the mouse drag the report around "
                                      "within the Preview window.";
        QTest::newRow("Zoom 67%") << "HotLabel5" << "Reduce the report to two thirds of full size.";
        QTest::newRow("Zoom 40%") << "HotLabel6" << "Reduce the report to 40% of full size to view the whole page.";
        QTest::newRow("Page border") << "Label2"
                                     << "By unchecking the 'Page border' option it is possible to reduce the time to "
                                        "print a report by over a third.";
        QTest::newRow("Reasoning bar") << "Label3" << "Add or remove the Reasoning ability bar from the printout.";
        QTest::newRow("Guidance") << "Label8" << "Add or remove the guidance notes whch may assist in interpretation.";
        QTest::newRow("Comments") << "Label9"
                                  << "Add or remove the optional comments box completed by the administrator via the "
                                     "Reports screen.";
    }

    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        ReportPreviewDialog dialog(fullyTested());
        dialog.show();
        QWidget *w = dialog.findChild<QWidget *>(control);
        QVERIFY(w);
        // A HotLabel is covered by its caption label, so the pointer's move has to reach that one;
        // plain labels take it themselves.
        if (auto *h = qobject_cast<HotLabel *>(w))
            w = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
        moveOver(w);
        QCOMPARE(dialog.hint(), hint);
    }

    // A printer cannot print within 12 points of the test printer's edges: the report printed on it
    // keeps every mark inside, its border and header too, and reads as the print to a file does.
    void printerGetsThePageInsideItsReach()
    {
        QVERIFY2(printserver::running(), "the private print server is not running");
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        const QString queue = QStringLiteral("tst_individualreport");
        QVERIFY(printserver::addQueue(queue));
        const ReportSurface page = compose(fullyTested());
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        QString error;
        const bool printed = printReport(page, printer, &error);
        // What the queue received is collected and copied before the queue is removed, and the
        // checks come after that. A failed check leaves the function at once and would otherwise
        // leave the queue on the server for later tests.
        const QStringList jobs = printserver::jobs(queue);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        const bool copied = jobs.size() == 1 && QFile::copy(printserver::jobDocument(jobs.first()), pdf);
        QVERIFY(printserver::removeQueue(queue));
        QVERIFY2(printed, qPrintable(error));
        QCOMPARE(jobs.size(), 1);
        QVERIFY(copied);

        // Both prints are read back in the same way, so moving the page into the printer's reach
        // may not lose, reorder or rewrap a line.
        QCOMPARE(pdfreadback::textLines(pdf), printedLines(page));
        const QImage image = pdfreadback::pageImage(pdf, 72); // a pixel a point
        QCOMPARE(image.size(), QSize(595, 842));
        // A pixel darker than grey 160 counts as ink; the paler edges of smoothed glyphs and lines
        // do not.
        const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
        int outside = 0;
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(x, y))
                    continue;
                // Uniting with a null rectangle gives the other one, so the first inked pixel
                // starts the box and the later ones widen it.
                ink |= QRect(x, y, 1, 1);
                // At a pixel a point the 12 points that the printer cannot reach are 12 pixels: x
                // from 0 to 11 and from 583 to 594 on a page 595 wide.
                if (x < 12 || y < 12 || x >= image.width() - 12 || y >= image.height() - 12)
                    ++outside;
            }
        }
        QCOMPARE(outside, 0);
        // The border is the outermost ink, within a few points of the reach on every side.
        QVERIFY2(ink.left() <= 24 && ink.top() <= 24 && ink.right() >= 595 - 25 && ink.bottom() >= 842 - 45,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Eight places from 100 to 450 must be inked along the top, which tells a continuous
        // border from a stray mark. The next row is allowed too, since a thin line can fall
        // between two rows of pixels.
        for (int x = 100; x < 500; x += 50)
            QVERIFY(inked(x, ink.top()) || inked(x, ink.top() + 1));
    }

    // A report whose printout cannot be written whole (a full disk; here a limit on the size of the
    // files this program writes) inside its one page is not reported as printed: a printer gets no
    // job, and a file is neither made nor left cut short.
    void reportNotWrittenWholeGoesNowhere_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("to a printer") << false;
        QTest::newRow("to a file") << true;
    }

    void reportNotWrittenWholeGoesNowhere()
    {
        QFETCH(bool, toFile);
        QVERIFY2(printserver::running(), "the private print server is not running");
        QTemporaryDir dir;
        const QString queue = QStringLiteral("tst_individualreport_cut");
        QVERIFY(printserver::addQueue(queue));
        const ReportSurface page = compose(fullyTested());
        const QString file = dir.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        if (toFile) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        } else {
            printer.setPrinterName(queue);
        }

        // The whole printout first, to know its size.
        QString error;
        // This first print shows that the target works and gives the size from which the limit is
        // taken, so the later failure can come only from the limit.
        const bool whole = printReport(page, printer, &error);
        QStringList jobs = printserver::jobs(queue);
        // value(0) gives an empty name when no job arrived, where indexing would stop the program;
        // the check that the size is above 0 then reports it.
        const qint64 size = QFileInfo(toFile ? file : printserver::jobDocument(jobs.value(0))).size();
        // Without this the file of the first print would still be in the folder and be taken for a
        // remnant of the second.
        QFile::remove(file);

        bool printed = true;
        {
            // Half the size stops the writing partway through the document. The limit holds for
            // the whole process, so it is kept to this block and is gone before anything else is
            // written.
            const FileSizeLimit limit(rlim_t(size / 2));
            QVERIFY(limit.ok());
            printed = printReport(page, printer, &error);
        }
        jobs = printserver::jobs(queue);
        QVERIFY(printserver::removeQueue(queue));

        QVERIFY(whole);
        QVERIFY(size > 0);
        QVERIFY(!printed);
        if (toFile) {
            QCOMPARE(error, QStringLiteral("The file \"%1\" could not be written.").arg(file));
            // Hidden files are listed as well, so a half-written temporary file beside the target
            // would be noticed too.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        } else {
            QCOMPARE(error, QStringLiteral("The printout could not be written whole, so nothing was sent to the "
                                           "printer \"%1\".")
                                .arg(queue));
            QCOMPARE(jobs.size(), 1); // the whole one
        }
        // The printer has to keep the target its caller gave it even after a failure; for a
        // printer queue that means no output file name at all.
        QCOMPARE(printer.outputFileName(), toFile ? file : QString());
    }

    // A print that could not be written whole (a full disk) leaves nothing that stops the next one:
    // the preview prints on the one printer the run keeps, and its next print, with room again,
    // reaches the printer or the file whole.
    void printAfterOneNotWrittenWhole_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("to a printer") << false;
        QTest::newRow("to a file") << true;
    }

    void printAfterOneNotWrittenWhole()
    {
        QFETCH(bool, toFile);
        QVERIFY2(printserver::running(), "the private print server is not running");
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        QTemporaryDir dir;
        const QString queue = QStringLiteral("tst_individualreport_again");
        QVERIFY(printserver::addQueue(queue));
        const QString file = dir.filePath(QStringLiteral("report.pdf"));
        // What the printer dialog set stays set for the next print.
        QPrinter &printer = reportPrinter();
        const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00); // Qt's key for them
        printer.setCopyCount(2);
        printer.printEngine()->setProperty(cupsOptions, QStringList{QStringLiteral("page-set"), QStringLiteral("odd")});
        ReportPreviewDialog dialog(fullyTested());
        dialog.show();
        // Makes one print through the dialog: the answer of the printer dialog is set before the
        // click that asks for it. The boxes are cleared first, so the returned list belongs to
        // this print alone.
        const auto print = [&] {
            Prompt::clearShown();
            if (toFile)
                PrintDialogs::printToPdfNext(file);
            else
                PrintDialogs::printToPrinterNext(queue);
            clickCommand(&dialog, "HotLabel2");
            return Prompt::shown();
        };

        QList<PromptRecord> failed;
        {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            failed = print();
        }
        // Noted now, because the prints that follow make this very file.
        const bool leftNothing = !QFile::exists(file);
        QList<PromptRecord> again;
        // Two prints in a row show that the first good one leaves the printer usable as well.
        for (int i = 0; i < 2; ++i)
            again += print();
        const QStringList jobs = printserver::jobs(queue);
        QStringList printed;
        // Each job is copied to a name of its own, since QFile::copy() does not write over an
        // existing file. A copy that fails adds an empty text, which the comparison below then
        // reports.
        for (const QString &job : jobs) {
            const QString copy = dir.filePath(job + QStringLiteral(".pdf"));
            printed << (QFile::copy(printserver::jobDocument(job), copy) ? pdfreadback::textLines(copy).join('\n')
                                                                          : QString());
        }
        if (toFile)
            printed << pdfreadback::textLines(file).join('\n');
        QVERIFY(printserver::removeQueue(queue));

        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].text,
                 toFile ? QStringLiteral("The report could not be printed. The file \"%1\" could not be written.").arg(file)
                        : QStringLiteral("The report could not be printed. The printout could not be written whole, "
                                         "so nothing was sent to the printer \"%1\".")
                              .arg(queue));
        QVERIFY(leftNothing);
        QVERIFY2(again.isEmpty(), qPrintable(again.value(0).text));
        // Two jobs means that the failed print sent none. When printing to a file the queue must
        // stay empty.
        QCOMPARE(jobs.size(), toFile ? 0 : 2);
        const QString whole = printedLines(compose(fullyTested())).join('\n');
        QVERIFY(!whole.isEmpty());
        for (const QString &text : printed)
            QCOMPARE(text, whole);
        // The second print to a file writes over the first, so one text is left to read, against
        // one for each of the two printer jobs.
        QCOMPARE(printed.size(), toFile ? 1 : 2);
        if (!toFile) {
            QCOMPARE(printer.copyCount(), 2);
            QCOMPARE(printer.printEngine()->property(cupsOptions).toStringList(),
                     (QStringList{QStringLiteral("page-set"), QStringLiteral("odd")}));
        }
        // Later tests print on the same printer, so two copies and the page set must not stay with
        // it.
        printer.setCopyCount(1);
        printer.printEngine()->setProperty(cupsOptions, QStringList());
    }

    // A file the user may write prints into it where the user may make no file beside it, as writing
    // it does; the test drops root's power to pass over the folder's mode.
    void fileInAFolderWhereNoFileCanBeMade()
    {
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("reports"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("okafor.pdf"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an older report") > 0);
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        // Gives the file's inode number, or 0 if it cannot be read. A file written in place keeps
        // its number, while one replaced by a new file of the same name gets another.
        const auto inode = [&] {
            struct stat st;
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t inodeBefore = inode();
        const QFile::Permissions modeBefore = QFile::permissions(file);
        // The folder can be read and entered but not written to, so no file can be made or renamed
        // in it, while the file inside keeps its own write permission.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
        ReportPreviewDialog dialog(fullyTested());
        dialog.show();
        {
            // Root passes over a folder's mode, so the print has to run as an ordinary user for
            // the folder to refuse anything. The block confines that to the print itself.
            const OrdinaryUser user;
            QVERIFY(user.ok());
            PrintDialogs::printToPdfNext(file);
            clickCommand(&dialog, "HotLabel2");
        }
        const QStringList shown = [] {
            QStringList texts;
            for (const PromptRecord &r : Prompt::shown())
                texts << r.text;
            return texts;
        }();
        // Write permission comes back before the checks, because one that fails leaves the
        // function and the temporary folder could then not be emptied.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("okafor.pdf")});
        // The same inode and mode show that the report was written into the existing file, and the
        // text below that nothing of the older content is left in it.
        QCOMPARE(inode(), inodeBefore);
        QCOMPARE(QFile::permissions(file), modeBefore);
        QCOMPARE(pdfreadback::textLines(file), printedLines(compose(fullyTested())));
    }

    void printCopyAndBack()
    {
        QTemporaryDir dir;
        ReportPreviewDialog dialog(fullyTested());
        dialog.show();

        // Cancelling the printer dialog prints nothing and says nothing.
        PrintDialogs::cancelNext();
        clickCommand(&dialog, "HotLabel2");
        // The count shows that the dialog did come up; without it, a click that did nothing would
        // also pass as a cancelled print.
        QCOMPARE(PrintDialogs::shownCount(), 1);
        QVERIFY(Prompt::shown().isEmpty());

        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        PrintDialogs::printToPdfNext(pdf);
        clickCommand(&dialog, "HotLabel2");
        QVERIFY(QFile::exists(pdf));
        QVERIFY(pdfreadback::textLines(pdf).contains(QStringLiteral("Amira Okafor")));
        QVERIFY(Prompt::shown().isEmpty());

        // A file that cannot be made gives a box that says so.
        PrintDialogs::printToPdfNext(QStringLiteral("/nonexistent-folder/x/printed.pdf"));
        clickCommand(&dialog, "HotLabel2");
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().text, QStringLiteral("The report could not be printed. The file "
                                                              "\"/nonexistent-folder/x/printed.pdf\" could not be "
                                                              "written."));

        // So does a printer whose print server refuses the job.
        QVERIFY2(printserver::running(), "the private print server is not running");
        Prompt::clearShown();
        // No queue is added here: the server must already have one of this name that takes no
        // jobs. The message checked below ends with the server's own reason.
        PrintDialogs::printToPrinterNext(QStringLiteral("kivo-refusing"));
        clickCommand(&dialog, "HotLabel2");
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().text,
                 QStringLiteral("The report could not be printed. The printer \"kivo-refusing\" did not take the job: "
                                "Destination \"kivo-refusing\" is not accepting jobs."));
        QCOMPARE(Prompt::shown().first().icon, PromptIcon::Warning);
        Prompt::clearShown();

        // The clipboard is emptied first, so the formats found afterwards can only come from this
        // copy.
        QApplication::clipboard()->clear();
        clickCommand(&dialog, "HotLabel3");
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat(QStringLiteral("image/png")));
        QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));
        QVERIFY(data->hasFormat(QStringLiteral("application/pdf")));
        // The name can be found in the SVG's data only if the picture keeps its text as characters
        // and not as drawn outlines.
        QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains("Amira Okafor"));

        clickCommand(&dialog, "HotLabel1");
        QVERIFY(!dialog.isVisible());
        // Going back to the reports page closes the dialog as accepted, not as cancelled.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestIndividualReport)
#include "tst_individualreport.moc"
