// The road from the results page to a printed report: "Print preview" opens the report over the
// page, "Print" writes the page the user chose, "Report Main Page" brings back the results page.
#include "AdminFixture.h"
#include "PdfReadBack.h"
#include "ScoringFixture.h"

#include "admin/reports/ReportPreviewDialog.h"
#include "admin/reports/ResultsScreen.h"
#include "platform/Clock.h"
#include "platform/PrintDialogs.h"
#include "platform/db/ConnectionString.h"

#include <QTimer>

using namespace kivo;
namespace fx = scoringfixture;

// Takes one partly tested person from a fresh database through the menu, the results page and the
// report to a PDF, then reads the text of that PDF back. The click on "Print preview" blocks while
// the report is open, so everything done inside the report is queued on a timer before that click.
// The clock and the scripted print answers are shared by the whole program, and cleanup() puts
// them back.
class TestReportRoad : public QObject
{
    Q_OBJECT

private slots:
    // Runs even when a failed check has left the test early, so neither the fixed date nor a
    // pending print answer outlives it.
    void cleanup()
    {
        Clock::reset();
        PrintDialogs::setScripted(false);
        PrintDialogs::clear();
    }

    void fromTheResultsPageToAPrintedReport()
    {
        AdminFixture f;
        Connection db;
        fx::createDatabase(db, f.database);
        // Only word recognition taken.
        fx::StoredAnswers answers;
        answers.recognition = fx::wordMarks({12, 0, 0, 8});
        fx::addPerson(db, QStringLiteral("OKAAMI001AAA"), QStringLiteral("Okafor"), TestsDone{0, 0, 1, 0, 0}, answers);
        db.execute(QStringLiteral("UPDATE People SET Forename = 'Amira' WHERE StudentCode = 'OKAAMI001AAA'"));
        db.close();
        adminState().dataConnectionString = connectionStringFor(f.database);
        adminState().institution = QStringLiteral("Riverside College");
        // Gives the report a known print date, expected below as 05/03/2026.
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));

        Navigation::show(QStringLiteral("frmMenu"));
        AdminFixture::settle();
        AdminFixture::click("HotLabel1"); // Reports
        auto *page = qobject_cast<ResultsScreen *>(Navigation::current());
        QVERIFY(page);
        // Fills the person list at once, without waiting for the page's timer.
        page->Timer1_Timer();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        PrintDialogs::setScripted(true);
        PrintDialogs::printToPdfNext(pdf);
        ReportPreviewDialog *shown = nullptr;
        QWidget *shownOver = nullptr;
        // A zero timer fires in the report's own event loop. The locals captured by reference are
        // still alive then, because the click has not returned.
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
            // With no report open, shown stays null and the check after the click fails.
            if (!shown)
                return;
            shownOver = shown->parentWidget();
            for (const char *name : {"HotLabel2", "HotLabel1"}) { // Print, then Report Main Page
                auto *h = shown->findChild<HotLabel *>(QString::fromLatin1(name));
                QTest::mouseClick(h->findChild<QWidget *>(QStringLiteral("lblCaption")), Qt::LeftButton, {},
                                  QPoint(2, 2));
            }
        });
        AdminFixture::click("HotLabel2"); // Print preview; returns when the report has closed
        QVERIFY(shown);
        QCOMPARE(shownOver, page);
        QCOMPARE(Navigation::current(), page);
        QVERIFY(f.boxes().isEmpty());

        const QStringList lines = pdfreadback::textLines(pdf);
        QVERIFY2(!lines.isEmpty(), "nothing printed");
        QCOMPARE(lines.first(), QStringLiteral("Riverside College"));
        for (const QString &expected :
             {QStringLiteral("KIVO Vavu Dyslexia Screening - Individual Report Printed on: 05/03/2026"),
              QStringLiteral("Amira Okafor"), QStringLiteral("Probability of dyslexia: N/A")})
            QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
        // Searched in the joined text, since the ID may be only part of a printed line.
        QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("User ID: OKAAMI001AAA")));
    }
};

QTEST_MAIN(TestReportRoad)
#include "tst_reportroad.moc"
