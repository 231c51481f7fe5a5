/*
 * Checks the helpers behind the report pages: drawing bars, naming and writing exported pages,
 * showing the print dialog and centring a form. Bars are checked without a printer, by comparing
 * the steps and settings that a ReportSurface records after StartDoc. Exports are read back from
 * disk together with the message they leave in Prompt. The print dialog tests share one report
 * printer, which keeps its settings from one dialog to the next, and init clears the recorded
 * prompts and dialog state before each case.
 */
#include "admin/reports/PrintDialogLibrary.h"
#include "admin/reports/ViewProLibrary.h"

#include "platform/PrintDialogs.h"
#include "platform/Prompt.h"
#include "platform/report/ReportSurface.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kivo;

// Lets a list of rectangles serve as a test data column, which Qt Test passes around as a meta
// type.
Q_DECLARE_METATYPE(QList<QRect>)

class TestViewProLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Messages are recorded and not waited on, so the tests can read them through
        // Prompt::shown().
        Prompt::setScripted(true);
        Prompt::clearShown();
        PrintDialogs::clear();
    }

    void drawBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QList<QRect>>("rects"); // outline, then the filled inside when there is one
        QTest::addColumn<QColor>("fill");

        // The filled part lies 20 units inside the outline on each side: 1680 + 20 = 1700 and 1200
        // - 40 = 1160, and likewise 2540 and 320 for the height.
        const QList<QRect> bar = {QRect(1680, 2520, 1200, 360), QRect(1700, 2540, 1160, 320)};
        QTest::newRow("green") << 1200 << 360 << "green" << bar << QColor(0, 192, 0);
        QTest::newRow("red") << 1200 << 360 << "red" << bar << QColor(255, 0, 0);
        QTest::newRow("orange") << 1200 << 360 << "orange" << bar << QColor(255, 128, 0);
        QTest::newRow("blue") << 1200 << 360 << "blue" << bar << QColor(0, 0, 255);
        // Colour names are matched with their case, and a name that is not known falls back to
        // black.
        QTest::newRow("a name in capitals gives a black bar") << 1200 << 360 << "Green" << bar << QColor(Qt::black);
        // A bar of no width still leaves its outline as a single step, with nothing filled.
        QTest::newRow("rating 0: outline of width 0 only")
            << 0 << 360 << "red" << QList<QRect>{QRect(1680, 2520, 0, 360)} << QColor();
        // A negative height mirrors the inset: 2520 - 20 = 2500 and -360 + 40 = -320, so the
        // filled part still lies inside the outline.
        QTest::newRow("negative height: y - 20, height + 40")
            << 1200 << -360 << "blue" << QList<QRect>{QRect(1680, 2520, 1200, -360), QRect(1700, 2500, 1160, -320)}
            << QColor(0, 0, 255);
    }

    void drawBar()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, colour);
        QFETCH(QList<QRect>, rects);
        QFETCH(QColor, fill);

        ReportSurface page;
        page.StartDoc();
        // Values that DrawBar does not use itself, so a setting it failed to put back would show
        // in the comparison at the end.
        page.settings.ForeColor = QColor(1, 2, 3);
        page.settings.ObjectBKColor = QColor(4, 5, 6);
        page.settings.FillStyle = reportFillOutline;
        page.settings.ObjectAlign = ReportAlign::Right;
        const ReportSettings before = page.settings;
        DrawBar(&page, 1680, 2520, width, height, colour);

        // One step for the outline alone, two when the bar is filled as well.
        QCOMPARE(page.steps().size(), rects.size());
        const ReportStep &outline = page.steps().first();
        QCOMPARE(outline.kind, ReportStep::Kind::Rectangle);
        QCOMPARE(outline.rect, rects.first());
        QCOMPARE(outline.settings.FillStyle, reportFillOutline);
        // The outline is black whatever colour the caller had set.
        QCOMPARE(outline.settings.ForeColor, QColor(Qt::black));
        if (rects.size() == 2) {
            const ReportStep &inside = page.steps().last();
            QCOMPARE(inside.rect, rects.last());
            QCOMPARE(inside.settings.FillStyle, reportFillSolid);
            QCOMPARE(inside.settings.FillColor, fill);
        }
        // Everything but the fill colour is as before.
        ReportSettings after = page.settings;
        // The fill colour is the one setting DrawBar may leave changed, so it is made equal before
        // the rest is compared.
        after.FillColor = before.FillColor;
        QCOMPARE(after, before);
        QVERIFY(Prompt::shown().isEmpty());
    }

    void drawBarOfNoHeightRecordsNothing()
    {
        ReportSurface page;
        page.StartDoc();
        page.settings.ForeColor = QColor(1, 2, 3);
        page.settings.FillColor = QColor(7, 8, 9);
        const ReportSettings before = page.settings;
        // Unlike a width of 0, a height of 0 draws no outline either, and even the fill colour is
        // left alone.
        DrawBar(&page, 1680, 2520, 1200, 0, QStringLiteral("green"));
        QVERIFY(page.steps().isEmpty());
        QCOMPARE(page.settings, before);
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("svg");
        // The first three characters of the form's name are dropped, up to seven of the rest are
        // kept, and the page number follows. Form91 gives m91 and page 1 makes it m911.
        QTest::newRow("report page 1") << "Form91" << 1 << "/prog/m911.pdf" << "/prog/m911.svg";
        QTest::newRow("report page 2") << "Form91" << 2 << "/prog/m912.pdf" << "/prog/m912.svg";
        // Nothing is left of a name of three characters, so the number stands alone.
        QTest::newRow("three characters: the page number alone") << "frm" << 1 << "/prog/1.pdf" << "/prog/1.svg";
        QTest::newRow("long name cut to seven") << "frmIndividualReport" << 3 << "/prog/Individ3.pdf"
                                                << "/prog/Individ3.svg";
    }

    void exportNames()
    {
        QFETCH(QString, form);
        QFETCH(int, pageNo);
        QFETCH(QString, pdf);
        QFETCH(QString, svg);
        const ExportNames names = exportPageNames(form, pageNo, QStringLiteral("/prog"));
        QCOMPARE(names.pdf, pdf);
        QCOMPARE(names.svg, svg);
    }

    void exportPageWritesBothFilesAndSaysWhere()
    {
        QTemporaryDir dir;
        QWidget form;
        // The object name decides the file names, and this one leads to m911 for the first page.
        form.setObjectName(QStringLiteral("Form91"));
        ReportSurface page;
        page.StartDoc();
        page.textAt(0, 0, QStringLiteral("Exported"));
        page.EndDoc();
        QVERIFY(Export_Page(&form, &page, dir.path()));
        const QString pdf = dir.filePath(QStringLiteral("m911.pdf"));
        const QString svg = dir.filePath(QStringLiteral("m911.svg"));
        QFile pdfFile(pdf), svgFile(svg);
        // A PDF file starts with these four characters, so the check shows the format and not just
        // that a file exists.
        QVERIFY(pdfFile.open(QIODevice::ReadOnly) && pdfFile.read(4) == "%PDF");
        // The SVG keeps the text as text, which is why it can be searched for.
        QVERIFY(svgFile.open(QIODevice::ReadOnly) && svgFile.readAll().contains("Exported"));
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().text,
                 QStringLiteral("The page has been saved to \n") + pdf + QStringLiteral("\n and \n") + svg);
    }

    void exportPageToAFolderItCannotWrite()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("Form91"));
        ReportSurface page;
        page.StartDoc();
        page.EndDoc();
        const QString folder = QStringLiteral("/nonexistent-folder/report");
        // A failed export returns false and leaves one warning, which names the PDF path.
        QVERIFY(!Export_Page(&form, &page, folder));
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.startsWith(QStringLiteral("The page could not be saved to ") + folder
                                                         + QStringLiteral("/m911.pdf")));
        QCOMPARE(Prompt::shown().first().icon, PromptIcon::Warning);
    }

    void secondPrintDialogStartsFromTheFirstOnesPrinter()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("first.pdf"));
        PrintDialogs::printToPdfNext(pdf);
        QWidget owner;
        // The result is 1 when the dialog is accepted and 0 when it is cancelled.
        QCOMPARE(Show_Print_Dialog(&owner, -1), 1);
        QCOMPARE(reportPrinter().outputFileName(), pdf);

        // The second dialog, cancelled, leaves the printer as the first one set it.
        PrintDialogs::cancelNext();
        QCOMPARE(Show_Print_Dialog(&owner, 0), 0);
        QCOMPARE(PrintDialogs::shownCount(), 2);
        // Both the format and the file name must survive the cancelled dialog, since later
        // printing uses the same printer.
        QCOMPARE(reportPrinter().outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(reportPrinter().outputFileName(), pdf);
    }

    void printDialogIsCentredOverItsOwnerOrTheDisplay()
    {
        QWidget owner;
        owner.setGeometry(40, 60, 500, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        // Mode -1 centres the dialog over its owner, and 0 centres it over the primary display.
        for (int mode : {-1, 0}) {
            QRect shownAt;
            // Show_Print_Dialog does not return until the dialog closes, so the check is queued
            // beforehand and runs inside the dialog's own event loop. It notes the position and
            // rejects the dialog, which gives the 0 expected below.
            QTimer::singleShot(0, [&] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    shownAt = dialog->frameGeometry();
                    dialog->reject();
                }
            });
            QCOMPARE(Show_Print_Dialog(&owner, mode), 0);
            // The rectangle stays invalid if no modal dialog was found.
            QVERIFY(shownAt.isValid());
            const QPoint expected = mode == -1 ? owner.frameGeometry().center() : display.center();
            // Two pixels of tolerance allow for the rounding of centres when a size is even.
            QVERIFY2((shownAt.center() - expected).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("mode %1: %2,%3").arg(mode).arg(shownAt.center().x()).arg(shownAt.center().y())));
        }
    }

    void centerForm()
    {
        QWidget form;
        form.resize(1018, 742);
        Center_Form(&form);
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        // Each half is rounded down by itself. On a display of 1920 by 1080 the form goes to 960 -
        // 509 = 451 and 540 - 371 = 169.
        QCOMPARE(form.pos(), QPoint(display.width() / 2 - 1018 / 2, display.height() / 2 - 742 / 2));
    }
};

QTEST_MAIN(TestViewProLibrary)
#include "tst_viewprolibrary.moc"
