/*
 * Records one fixed page of text, a table, lines and rectangles, then checks it in each form the
 * report code gives it: the recorded steps, a printed PDF, clipboard data and the on-screen
 * preview. The tests share the recording function but no state, since each fills a surface of its
 * own. Positions are in twips, 1440 to the inch, counted from the margins, so pixel checks add the
 * 720 margin before scaling. Changing a coordinate or text in the recording means changing the
 * expected values in the tests too.
 */
#include "PdfReadBack.h"

#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportSurface.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace kivo;

namespace {

// A page that uses every operation of the surface. The paragraph's block is just wide enough for
// "one two three", so its first line breaks there.
int paragraphWidth()
{
    // The size must stay the one set just before the paragraph is recorded, or the measured width
    // no longer matches the text that is wrapped. The extra 60 leaves some slack for rounding, but
    // not enough for another word.
    ReportSettings s;
    s.fontSize = 10;
    return int(QFontMetricsF(reportFont(s)).horizontalAdvance(QStringLiteral("one two three"))) + 60;
}

void recordTestPage(ReportSurface &page)
{
    page.setMargins(720, 720, 720, 1080);
    page.StartDoc();
    page.setFontSize(16);
    page.setBold(true);
    page.setHeader(QStringLiteral("|Riverside College|"));
    page.setFontSize(8);
    page.setBold(false);
    page.setFooter(QStringLiteral("|Footer product line|"));
    page.setPageBorder(true);
    page.setFontSize(14);
    page.setBold(true);
    page.setAlignment(ReportAlign::Center);
    page.setBlockWidth(5760);
    // Centres the block on the whole page, then takes off the left margin because positions start
    // there: with a page width of 11906, (11906 - 5760) / 2 - 720 = 2353.
    page.setPosition((page.pageWidth() - 5760) / 2 - 720, 480);
    page.blockText(QStringLiteral("Centred Name"));
    page.setFontSize(9);
    page.setBold(false);
    page.setAlignment(ReportAlign::Left);
    page.setPosition(0, 984);
    page.tableRow(QStringLiteral("2880|1720|2880|2880"),
                  QStringLiteral("Cell one|Cell two|Cell three|Cell four;"));
    page.setLineWidth(15);
    page.line(0, 1672, page.pageWidth() - 1440, 1672);
    page.setLineWidth(4);
    page.setPen(ReportPen::Dotted);
    page.line(1680, 2160, 1680, 4320);
    page.setPen(ReportPen::Solid);
    page.DrawRectangle2(1680, 2160, 5400, 2160);
    // The large rectangle is drawn before the fill is switched on, so its inside stays white and
    // can serve as the counter-check to the blue block.
    page.settings.FillStyle = reportFillSolid;
    page.settings.FillColor = QColor(0, 0, 255);
    page.DrawRectangle2(2000, 2500, 1200, 600); // a blue block, checked by its pixels
    page.settings.FillStyle = reportFillOutline;
    page.setFontSize(12);
    page.setEmphasis(true);
    page.setTextColour(QColor(255, 0, 0));
    page.textAt(4880, 1720, QStringLiteral("Positioned text"));
    page.setEmphasis(false);
    page.setTextColour(Qt::black);
    page.setFontSize(10);
    page.setBlockWidth(paragraphWidth());
    page.setPosition(0, 6480);
    // Stays the last operation before EndDoc, because the wrapping test takes the last recorded
    // step. The text mixes a break made by the width, a plain line break and an empty line.
    page.paragraph(QStringLiteral("one two three four five\r\nsix\r\n\r\nseven"));
    page.EndDoc();
}

} // namespace

class TestReportSurface : public QObject
{
    Q_OBJECT

private slots:
    void paragraphWrapsAtBlockWidthKeepingBreaks()
    {
        ReportSurface page;
        recordTestPage(page);
        const ReportStep &para = page.steps().last();
        QCOMPARE(para.kind, ReportStep::Kind::Paragraph);
        // Only the break after "three" comes from the width; the others come from the text, and
        // the doubled break must survive as an empty string.
        QCOMPARE(para.lines, QStringList({"one two three", "four five", "six", "", "seven"}));
        QCOMPARE(para.rect.topLeft(), QPoint(0, 6480));
        QCOMPARE(para.rect.width(), paragraphWidth());
    }

    void printedPageReadsBack()
    {
        QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
        ReportSurface page;
        recordTestPage(page);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString error;
        QVERIFY2(printReport(page, printer, &error), qPrintable(error));

        const QStringList lines = pdfreadback::textLines(pdf);
        // Also guards first() and last() below, which must not be called on an empty list.
        QVERIFY2(lines.size() >= 8, qPrintable(lines.join('\n')));
        QCOMPARE(lines.first(), QStringLiteral("Riverside College"));
        QCOMPARE(lines.last(), QStringLiteral("Footer product line"));
        QVERIFY(lines.contains(QStringLiteral("Centred Name")));
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("Cell one Cell two Cell three Cell four")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Positioned text")));
        // The empty line has no text to read back, so "seven" is expected straight after "six"
        // here, unlike in the recorded step.
        QVERIFY2(all.contains(QStringLiteral("one two three\nfour five\nsix\nseven")), qPrintable(all));

        // The filled block is blue in the printout; its outline and the page around it are not.
        const QImage image = pdfreadback::pageImage(pdf, 72);
        QVERIFY(!image.isNull());
        // At 72 dpi a pixel is 1440 / 72 = 20 twips. The block's centre (2600, 2800) becomes pixel
        // (166, 176).
        const auto at = [&](double xTwips, double yTwips) {
            return image.pixelColor(int((xTwips + 720) / 20), int((yTwips + 720) / 20));
        };
        QCOMPARE(at(2600, 2800), QColor(0, 0, 255));
        // This point lies inside the large outlined rectangle but outside the blue block, so a
        // fill leaking into the outline would show here.
        QCOMPARE(at(6000, 4000), QColor(Qt::white));
    }

    void clipboardOffersPngSvgAndPdf()
    {
        ReportSurface page;
        recordTestPage(page);
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(reportMimeData(page));
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat(QStringLiteral("image/png")));
        QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));
        QVERIFY(data->hasFormat(QStringLiteral("application/pdf")));

        QImage png;
        QVERIFY(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
        QCOMPARE(png.size(), QSize(1240, 1754)); // A4 at 150 dpi
        // Opaque white is expected, so a transparent background would fail as well.
        QCOMPARE(png.pixelColor(5, 5), QColor(Qt::white));
        // The centre of the blue block again, now at 150 dpi: 3320 * 150 / 1440 gives 345 across
        // and 3520 * 150 / 1440 gives 366 down.
        QCOMPARE(png.pixelColor(int((2600 + 720) * 150 / 1440.0), int((2800 + 720) * 150 / 1440.0)),
                 QColor(0, 0, 255));
        QVERIFY(data->data(QStringLiteral("application/pdf")).startsWith("%PDF"));
        const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
        QVERIFY(svg.contains("<svg"));
        // Finding the header as plain characters shows that the SVG keeps its text as text, not as
        // drawn shapes.
        QVERIFY(svg.contains("Riverside College"));
    }

    void previewZoomsInProportion()
    {
        ReportSurface page;
        recordTestPage(page);
        ReportPreview preview;
        preview.resize(600, 600);
        preview.setPage(&page);
        QList<QSize> sizes;
        for (int zoom : {100, 67, 40}) {
            preview.setZoom(zoom);
            sizes << preview.pageSize();
        }
        QCOMPARE(sizes[0], QSize(794, 1123)); // 15 twips a pixel at full size
        QCOMPARE(sizes[1].width(), qRound(11906 / 15.0 * 0.67));
        // The size must come from the unrounded width: 793.73 * 0.40 rounds to 317, while scaling
        // the rounded 794 would give 318.
        QCOMPARE(sizes[2].width(), qRound(11906 / 15.0 * 0.40));
    }

    void previewPageIsDraggedWithTheMouse()
    {
        ReportSurface page;
        recordTestPage(page);
        ReportPreview preview;
        // The view has to be smaller than the page in both directions, or the scroll bars would
        // have no range to move in.
        preview.resize(400, 400);
        preview.setPage(&page);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QWidget *label = preview.pageLabel();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(200, 200));
        // Built by hand so that it carries the left button as held during the move. Going from
        // (200, 200) to (120, 150) drags the page 80 left and 50 up, which the scroll bars must
        // show as 80 and 50.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 150), label->mapToGlobal(QPointF(120, 150)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(120, 150));
        QCOMPARE(preview.horizontalScrollBar()->value(), 80);
        QCOMPARE(preview.verticalScrollBar()->value(), 50);
    }
};

// The clipboard, fonts and widgets need a full application object, which this main creates before
// the tests run.
QTEST_MAIN(TestReportSurface)
#include "tst_reportsurface.moc"
