// The three sheet printouts, printed to PDF and read back as a reader would see them.
#include "FileSizeLimit.h"
#include "PrintServer.h"

#include "admin/core/printsetups/PrintSetups.h"
#include "admin/core/printsetups/SheetPrint.h"

#include "platform/Clock.h"
#include "platform/PrintDialogs.h"
#include "platform/ProgramName.h"
#include "platform/Prompt.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using kivo::SpreadsheetGrid;

namespace {

using SetUp = bool (*)(SpreadsheetGrid &, QPrinter &, const QString &, QString *);

// Expected texts are compared with lines that have passed through words(). This title has single
// blanks and can be compared as it stands; the two footer texts below contain runs of blanks, so
// the tests pass them through words() first.
const QString summaryTitle =
    QStringLiteral("KIVO Vavu Dyslexia Screening - Raw scores for all students with dyslexia risk estimate");
const QString productFooter =
    QStringLiteral("KIVO Vavu Dyslexia Screening Version 5.13       [26 May 2015]  \u00A9 Vamor Research 2015");
const QString keyFooter = QStringLiteral(
    "Key: WR - Word Recognition    WC - Word Construction    Mem - Working Memory   "
    "NVR - Non-verbal Reasoning Test (Matrix test)     VR - Verbal Reasoning Test (Link word).");

// Returns the program's standard output, or an empty string when it cannot start, runs longer than
// 30 seconds or exits with a status other than 0. Callers get no separate error: a failed tool
// shows up as missing lines or words in their checks.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One entry a page; each page's non-empty lines, trimmed.
QList<QStringList> pdfPages(const QString &pdf)
{
    QList<QStringList> pages;
    // pdftotext ends each page with a form feed, so splitting on it gives one piece a page and an
    // empty piece after the last.
    const QStringList raw = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                .split(QLatin1Char('\f'));
    for (const QString &page : raw) {
        QStringList lines;
        for (const QString &l : page.split(QLatin1Char('\n'))) {
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        }
        // Drops the empty piece after the last form feed, so that pages.size() is the number of
        // pages with text. A page without any text would be dropped too, and the pages after it
        // would move up one index.
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

// pdftotext widens or narrows runs of blanks with the glyph positions; words and their order are
// what a reader checks.
QString words(const QString &s)
{
    return s.simplified();
}

// Keeps the number and order of the lines, so positions such as "the line after the title" mean
// the same before and after.
QStringList wordLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << words(l);
    return out;
}

// A summary-shaped grid: ten headed columns, rows of User ID, name and numbers.
void fillSummary(SpreadsheetGrid &g, int rows)
{
    g.setColumnHeaders({"User ID", "Name", "D.O.B.", "WR", "WC", "Mem", "NVR", "VR", "Risk", "Date"});
    const QList<double> widths = {13, 18.75, 10.75, 7, 7, 7, 7, 7, 13.13, 13.13};
    for (int c = 0; c < widths.size(); ++c)
        g.setColumnWidthChars(c + 1, widths[c]);
    for (int r = 1; r <= rows; ++r) {
        g.setActiveRow(r);
        // The row number is worked into the ID, the name and the WR score, so a printed line tells
        // which row it came from. Row 1 gives USR0001ABC, Surname1 and 1 % 9 + 1 = 2; row 2 gives
        // USR0002ABC, Surname2 and 3. The tests spell out these values, so a change here has to be
        // made there too.
        const QStringList cells = {QStringLiteral("USR%1ABC").arg(r, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("Surname%1 Forename").arg(r), "01/02/85",
                                   QString::number(r % 9 + 1), "4", "7", "3", "2", "b. Moderate", "17/12/26"};
        for (int c = 0; c < cells.size(); ++c) {
            g.setActiveCol(c + 1);
            g.setActiveText(cells[c]);
        }
    }
    // Brings the row count to the rows just filled, whatever size the test built the grid with: a
    // grid of 1000 rows filled with 3 ends with 3. It comes after the writing, so callers pass a
    // grid with at least that many rows.
    g.setRowCount(rows);
}

QString pdfPath(const QTemporaryDir &dir, const QString &name)
{
    return dir.filePath(name + QStringLiteral(".pdf"));
}

// Fixes the paper at A4, which the position checks rely on: about 595 by 842 points upright, and
// the reverse in landscape, the default here.
void toPdf(QPrinter &printer, const QString &path,
           QPageLayout::Orientation orientation = QPageLayout::Landscape)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
}

// Every word pdftotext finds on the first page, with its box in points.
struct PdfWord
{
    QString text;
    QRectF box;
};

// Lists the words in the order pdftotext writes them. Its y values grow downwards from the top of
// the page, so yMin becomes the top of the box and a larger top means further down. The list is
// empty when pdftotext fails.
QList<PdfWord> pdfWords(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                                           QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The text is taken as it stands in the HTML, so a character such as & would arrive in its
    // escaped form; the tests look for words without such characters.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// A security-sheet-shaped grid: six headed columns, one row a person.
void fillSecurity(SpreadsheetGrid &g, const QStringList &pupils)
{
    g.setColumnHeaders({"User ID", "Pupil", "D.O.B.", "Password", "Group/Class", "Login list"});
    const QList<double> widths = {12, 30, 10, 12, 16, 9};
    for (int c = 0; c < widths.size(); ++c)
        g.setColumnWidthChars(c + 1, widths[c]);
    for (int r = 1; r <= pupils.size(); ++r) {
        g.setActiveRow(r);
        // Grid rows count from 1 and the list from 0, hence r - 1. Apart from ID and name the rows
        // are alike, and pupil 1 "Ives Mary" reads back as "USR0001ABC Ives Mary 01/02/85 (D.O.B.)
        // Year 10 Yes".
        const QStringList cells = {QStringLiteral("USR%1ABC").arg(r, 4, 10, QLatin1Char('0')), pupils[r - 1],
                                   "01/02/85", "(D.O.B.)", "Year 10", "Yes"};
        for (int c = 0; c < cells.size(); ++c) {
            g.setActiveCol(c + 1);
            g.setActiveText(cells[c]);
        }
    }
    g.setRowCount(int(pupils.size()));
}

// Starting a page after the first fails, as when the printer stops taking pages.
class PageRefusingPrinter : public QPrinter
{
public:
    using QPrinter::QPrinter;
    // The first page needs no newPage call, as QPainter opens it when painting begins. The first
    // refusal therefore comes at page 2, and the sheet must be longer than one page for this
    // printer to make a difference.
    bool newPage() override { return false; }
};

} // namespace

// A test fills a grid, prints it through one of the sheet functions or through kivo::printSheet,
// and reads the result back with the poppler tools. Output files go into a temporary folder of the
// test's own. Tests that print to a queue add one with a tst_ prefix and remove it before the
// checks that could end the test early. The clock is shared by the whole run, while scripted
// dialogs and prompts are switched on and off within the tests that use them.
class TestPrintSetups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked up front because run() gives just an empty string for a missing tool, which
        // would make the tests fail with misleading differences.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils is missing");
        // Footers print the current time; with the clock held here they read "Printed: 17/12/2026
        // 09:05:03", which the tests compare letter for letter.
        kivo::Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3)));
    }

    void cleanupTestCase() { kivo::Clock::reset(); }

    void printCommand_data()
    {
        // "cancel", the PDF's name in the test folder, or "printer:" and a queue of the print server
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("box"); // title|icon|text ("#" the program's title), or empty for no box

        const QString done = QStringLiteral("Scores summary chart has been sent to your printer");
        QTest::newRow("cancelled dialog: nothing printed, no box")
            << "cancel" << int(kivo::SheetPrintResult::Cancelled) << "";
        QTest::newRow("printed: the Printed box")
            << "out.pdf" << int(kivo::SheetPrintResult::Printed) << "Printed|info|" + done;
        // "@" stands for the test's temporary folder, whose path is known only once printCommand
        // runs and fills it in. The missing folders in the path are what makes the printout fail.
        QTest::newRow("printer fails: a warning with the reason, not the Printed box")
            << "no/such/folder/out.pdf" << int(kivo::SheetPrintResult::Failed)
            << "#|warning|The sheet could not be printed. The file \"@/no/such/folder/out.pdf\" could not be written.";
        QTest::newRow("printer takes the job: the Printed box")
            << "printer:tst_printsetups" << int(kivo::SheetPrintResult::Printed) << "Printed|info|" + done;
        QTest::newRow("printer refuses the job: a warning with the server's reason, not the Printed box")
            << "printer:kivo-refusing" << int(kivo::SheetPrintResult::Failed)
            << "#|warning|The sheet could not be printed. The printer \"kivo-refusing\" did not take the job: "
               "Destination \"kivo-refusing\" is not accepting jobs.";
    }

    // Goes through kivo::printSheet, the whole command with dialog and message box, where most
    // other tests call a sheet function directly. The row's answer is given to the scripted dialog
    // beforehand; afterwards the result, the box and what reached the file or queue are compared.
    void printCommand()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QString, box);
        QTemporaryDir dir;
        kivo::Prompt::setScripted(true);
        // Boxes and dialogs recorded by an earlier row would otherwise count towards the totals
        // checked below.
        kivo::Prompt::clearShown();
        kivo::PrintDialogs::setScripted(true);
        kivo::PrintDialogs::clear();
        const QString queue = answer.startsWith(QLatin1String("printer:")) ? answer.mid(8) : QString();
        // Only a queue with the tst_ prefix is added and removed here. "kivo-refusing" lacks it,
        // so that row relies on the print server already having such a queue.
        const bool ownQueue = queue.startsWith(QLatin1String("tst_"));
        if (answer == QLatin1String("cancel")) {
            kivo::PrintDialogs::cancelNext();
        } else if (!queue.isEmpty()) {
            QVERIFY2(printserver::running(), "the private print server is not running");
            kivo::PrintDialogs::printToPrinterNext(queue);
            if (ownQueue)
                QVERIFY(printserver::addQueue(queue));
        } else {
            kivo::PrintDialogs::printToPdfNext(dir.filePath(answer));
        }

        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 2);
        const auto got = kivo::printSheet(grid, Print_Scores_Summary, QStringLiteral("Test College"),
                                          QStringLiteral("Scores summary chart has been sent to your printer"));
        QCOMPARE(int(got), result);
        // The dialog must come up exactly once, for a cancelled or failed printout too.
        QCOMPARE(kivo::PrintDialogs::shownCount(), 1);
        const QList<kivo::PromptRecord> shown = kivo::Prompt::shown();
        if (box.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            const QString icon = shown[0].icon == kivo::PromptIcon::Information ? QStringLiteral("info")
                                 : shown[0].icon == kivo::PromptIcon::Warning   ? QStringLiteral("warning")
                                                                                : QStringLiteral("other");
            // Title, icon and text are joined into one string, so a single comparison covers the
            // box and a failure shows all three parts.
            QCOMPARE(shown[0].title + QLatin1Char('|') + icon + QLatin1Char('|') + shown[0].text,
                     QString(box).replace(QLatin1Char('@'), dir.path()).replace(QLatin1Char('#'), kivo::programTitle()));
        }
        QString printed; // what reached the file or the printer's queue
        if (ownQueue) {
            const QStringList jobs = printserver::jobs(queue);
            printed = dir.filePath(QStringLiteral("job.pdf"));
            // The document is copied out while the job still exists, because removing the queue
            // takes its jobs along. The size is tested first so that first() is not called on an
            // empty list. The checks wait until the queue is gone, since a failing QVERIFY or
            // QCOMPARE leaves the function at once.
            const bool copied = jobs.size() == 1 && QFile::copy(printserver::jobDocument(jobs.first()), printed);
            QVERIFY(printserver::removeQueue(queue)); // and its jobs
            QCOMPARE(jobs.size(), 1);
            QVERIFY(copied);
        } else {
            const QStringList pdfs = QDir(dir.path()).entryList({QStringLiteral("*.pdf")});
            // A PDF is expected only when the printout succeeded and went to a file. Cancelled and
            // failed rows must leave none, and neither may the refused printer job.
            QCOMPARE(pdfs, result == int(kivo::SheetPrintResult::Printed) && queue.isEmpty()
                               ? QStringList{QStringLiteral("out.pdf")} : QStringList{});
            printed = dir.filePath(answer);
        }
        // value(0) gives an empty page or line when nothing could be read, so a missing printout
        // fails the comparison rather than reading past the end of a list.
        if (result == int(kivo::SheetPrintResult::Printed))
            QCOMPARE(wordLines(pdfPages(printed).value(0)).value(0), QStringLiteral("Test College"));
        kivo::Prompt::setScripted(false);
        kivo::PrintDialogs::setScripted(false);
    }

    // The number in "which" is an index into the setUps array of the test: 0 is the summary, 1 the
    // security sheet, 2 the import preview. The order there and the numbers here have to change
    // together.
    void headerAndFooterLines_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("bottom");

        const QStringList keyBottom = {words(productFooter), words(keyFooter),
                                       "Printed: 17/12/2026 09:05:03 Page 1"};
        QTest::newRow("scores summary") << 0 << QStringList{"Test College", summaryTitle} << keyBottom;
        QTest::newRow("security sheet")
            << 1 << QStringList{"Test College", "KIVO Vavu Security Settings for all registered individuals."}
            << keyBottom;
        // This sheet ends in a single footer line, without the key and without a page number,
        // unlike the other two.
        QTest::newRow("import preview")
            << 2 << QStringList{"Test College", "KIVO Vavu - preview of imported names"}
            << QStringList{"KIVO Vavu - Dyslexia Screening [Version 5.13] \u00A9 Vamor Research 2015Report printed: "
                           "17/12/2026 09:05:03"};
    }

    // Puts the same three-person grid through each sheet function and pins the page from both
    // ends: the first lines are the header, the last lines the footer, and the column headings and
    // rows fill the space between.
    void headerAndFooterLines()
    {
        QFETCH(int, which);
        QFETCH(QStringList, top);
        QFETCH(QStringList, bottom);
        const SetUp setUps[] = {Print_Scores_Summary, Print_Security_Chart, Print_Import_Preview};

        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 1000);
        fillSummary(grid, 3);
        QPrinter printer;
        toPdf(printer, pdfPath(dir, QStringLiteral("sheet")));
        QString error;
        QVERIFY2(setUps[which](grid, printer, QStringLiteral("Test College"), &error), qPrintable(error));

        const QList<QStringList> pages = pdfPages(pdfPath(dir, QStringLiteral("sheet")));
        QCOMPARE(pages.size(), 1);
        const QStringList lines = wordLines(pages[0]);
        QCOMPARE(lines.mid(0, top.size()), top);
        QCOMPARE(lines.mid(lines.size() - bottom.size()), bottom);
        // The rows come between: the column headers, then the three persons.
        QCOMPARE(lines[top.size()], QStringLiteral("User ID Name D.O.B. WR WC Mem NVR VR Risk Date"));
        QCOMPARE(lines[top.size() + 1],
                 QStringLiteral("USR0001ABC Surname1 Forename 01/02/85 2 4 7 3 2 b. Moderate 17/12/26"));
        // The 4 is the heading line plus three persons, so any further line on the page fails
        // here. The summary has 2 + 4 + 3 = 9 lines, the import preview 2 + 4 + 1 = 7.
        QCOMPARE(lines.size(), top.size() + 4 + bottom.size());
    }

    // Names, forenames and groups longer than their columns print whole on every sheet, the heading
    // of a column narrower than its title too: the columns widen, and all shrink to fit the page.
    void longTextsPrintWhole_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("scores summary") << 0;
        QTest::newRow("security sheet") << 1;
        QTest::newRow("import preview") << 2;
    }

    // Only row 2 gets the long texts: a name of 51 characters in a column set to 18.75, and a
    // group of 32 in a column set to 3. Row 1 keeps its ordinary contents.
    void longTextsPrintWhole()
    {
        QFETCH(int, which);
        const SetUp setUps[] = {Print_Scores_Summary, Print_Security_Chart, Print_Import_Preview};
        const QString name = QStringLiteral("Featherstonehaugh-Montgomery Bartholomew-Maximilian");
        const QString group = QStringLiteral("Year 11 Advanced Mathematics Set");
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 2);
        grid.setColumnHeaders({"User ID", "Name", "D.O.B.", "WR", "WC", "Mem", "NVR", "VR", "Group/Class", "Date"});
        // Three characters are too few even for the heading "Group/Class", so the heading alone
        // would already force this column to widen.
        grid.setColumnWidthChars(9, 3);
        grid.setActiveRow(2);
        grid.setActiveCol(2);
        grid.setActiveText(name);
        grid.setActiveCol(9);
        grid.setActiveText(group);
        QPrinter printer;
        const QString pdf = pdfPath(dir, QStringLiteral("long"));
        toPdf(printer, pdf);
        QVERIFY(setUps[which](grid, printer, QStringLiteral("Test College"), nullptr));
        const QStringList lines = wordLines(pdfPages(pdf).value(0));
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("User ID Name D.O.B. WR WC Mem NVR VR Group/Class Date")), qPrintable(all));
        // Finding the row as one line shows that the long texts were neither cut nor carried over
        // to a second line.
        QVERIFY2(lines.contains(QStringLiteral("USR0002ABC ") + name + QStringLiteral(" 01/02/85 3 4 7 3 2 ") + group
                                + QStringLiteral(" 17/12/26")),
                 qPrintable(all));
        // Both the ellipsis character and three full stops are looked for, as either would mark a
        // shortened text.
        QVERIFY2(!all.contains(QChar(0x2026)) && !all.contains(QLatin1String("...")), qPrintable(all));
    }

    // Checks the heading and the page number on each page, then the IDs over all pages together. A
    // row lost, repeated or moved at a page break changes that joined list, which per-page checks
    // alone would not show.
    void everyPageOfALongSheetHasItsHeaderFooterAndNumber()
    {
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 1000);
        fillSummary(grid, 120);
        QPrinter printer;
        toPdf(printer, pdfPath(dir, QStringLiteral("long")));
        QVERIFY(Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), nullptr));

        const QList<QStringList> pages = pdfPages(pdfPath(dir, QStringLiteral("long")));
        // With a single page there would be no page break to test.
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QStringList printedIds;
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList lines = wordLines(pages[i]);
            QCOMPARE(lines.mid(0, 3), (QStringList{"Test College", summaryTitle,
                                                   "User ID Name D.O.B. WR WC Mem NVR VR Risk Date"}));
            // Pages are numbered from 1 while the list counts from 0.
            QCOMPARE(lines.last(), QStringLiteral("Printed: 17/12/2026 09:05:03 Page %1").arg(i + 1));
            for (const QString &l : lines) {
                if (l.startsWith(QLatin1String("USR")))
                    printedIds << l.section(QLatin1Char(' '), 0, 0);
            }
        }
        QStringList expected;
        for (int r = 1; r <= 120; ++r)
            expected << QStringLiteral("USR%1ABC").arg(r, 4, 10, QLatin1Char('0'));
        QCOMPARE(printedIds, expected);
    }

    void institutionPrintsAsStored_data()
    {
        QTest::addColumn<QString>("institution");
        QTest::addColumn<QStringList>("top");
        // Slashes followed by letters, and a double slash at the end, must come out as typed
        // rather than act as formatting codes.
        QTest::newRow("codes in the name") << "A/nB /p /c College//"
                                           << QStringList{"A/nB /p /c College//", summaryTitle};
        // pdfPages drops blank lines, so this row shows that the title is the first text on the
        // page, not how far down it stands.
        QTest::newRow("empty name: the title still prints") << "" << QStringList{summaryTitle};
    }

    void institutionPrintsAsStored()
    {
        QFETCH(QString, institution);
        QFETCH(QStringList, top);
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 1);
        QPrinter printer;
        toPdf(printer, pdfPath(dir, QStringLiteral("inst")));
        QVERIFY(Print_Scores_Summary(grid, printer, institution, nullptr));
        const QStringList lines = wordLines(pdfPages(pdfPath(dir, QStringLiteral("inst"))).value(0));
        QCOMPARE(lines.mid(0, top.size()), top);
    }

    void longLinesBreakOnPortraitPaper()
    {
        // The title and the key are wider than portrait A4: they go on over further lines.
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 1);
        QPrinter printer;
        const QString pdf = pdfPath(dir, QStringLiteral("portrait"));
        toPdf(printer, pdf, QPageLayout::Portrait);
        QVERIFY(Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), nullptr));
        const QStringList lines = wordLines(pdfPages(pdf).value(0));
        const int columns = int(lines.indexOf(QStringLiteral("User ID Name D.O.B. WR WC Mem NVR VR Risk Date")));
        // On one line each, the institution and the title would put the column headings at index
        // 2. A higher index shows that the title took more than one line.
        QVERIFY(columns > 2);
        // Joining the broken lines with a blank must give back the full title, so no word was lost
        // or split at a break.
        QCOMPARE(lines.mid(0, columns).join(QLatin1Char(' ')), QStringLiteral("Test College ") + summaryTitle);
        int footer = -1;
        // Stops at the first line that begins the product footer; footer stays -1 when there is
        // none, and the next check then fails.
        for (int i = 0; i < lines.size() && footer < 0; ++i)
            footer = lines[i].startsWith(QLatin1String("KIVO Vavu Dyslexia Screening Version")) ? i : -1;
        QVERIFY2(footer > columns, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.mid(footer).join(QLatin1Char(' ')),
                 words(productFooter + QLatin1Char(' ') + keyFooter + QStringLiteral(" Printed: 17/12/2026 09:05:03 Page 1")));

        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""));
        double maxX = 0;
        for (auto it = word.globalMatch(html); it.hasNext();)
            maxX = std::max(maxX, it.next().captured(1).toDouble());
        // Portrait A4 is 595.3 points wide; less 36 points of right margin, and with half a point
        // of tolerance, no word may end beyond 559.8. The lower bound of 400 keeps the check from
        // passing when no words were found or the lines were broken far too early.
        QVERIFY2(maxX > 400 && maxX <= 595.3 - 36 + 0.5, qPrintable(QString::number(maxX)));
    }

    void leftMarginIsOneInch()
    {
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 2);
        QPrinter printer;
        const QString pdf = pdfPath(dir, QStringLiteral("margin"));
        toPdf(printer, pdf);
        QVERIFY(Print_Security_Chart(grid, printer, QStringLiteral("Test College"), nullptr));

        // Word boxes in points: nothing left of 72 pt, and the rows and footer start right at it.
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        // The starting values make a missing word fail: printedX and idX stay at -1, below the
        // 71.9 required of them, if "Printed:" or the ID is not found.
        double minX = 1e9, printedX = -1, idX = -1;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x = m.captured(1).toDouble();
            minX = std::min(minX, x);
            if (m.captured(2) == QLatin1String("Printed:"))
                printedX = x;
            if (m.captured(2) == QLatin1String("USR0001ABC"))
                idX = x;
        }
        QVERIFY2(minX >= 71.9, qPrintable(QString::number(minX)));
        QVERIFY2(printedX >= 71.9 && printedX < 74, qPrintable(QString::number(printedX)));
        // One inch is 72 points, and 71.9 leaves room for rounding. Cell text may start up to 78,
        // a little further in than the footer's limit of 74.
        QVERIFY2(idX >= 71.9 && idX < 78, qPrintable(QString::number(idX)));
    }

    void backColoursPrint()
    {
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 2);
        grid.setActiveRow(2);
        // Column 4 is WR, counting from 1.
        grid.setActiveCol(4);
        grid.setActiveBackColor(QColor(255, 0, 0));
        QPrinter printer;
        const QString pdf = pdfPath(dir, QStringLiteral("colour"));
        toPdf(printer, pdf);
        QVERIFY(Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), nullptr));
        // With -singlefile pdftoppm adds no page number to the name, so the picture is page.png.
        // At 40 dpi a landscape A4 page is only about 468 by 331 pixels, which keeps the pixel
        // loop short.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        int red = 0;
        for (int y = 0; y < page.height(); ++y) {
            // Only pure red counts; pixels blended with the text or a neighbouring colour are left
            // out. That is why the check below allows a range around 20 x 8 = 160: the lower bound
            // shows that the cell was filled, the upper that the colour did not spread far beyond
            // it.
            for (int x = 0; x < page.width(); ++x)
                red += page.pixelColor(x, y) == QColor(255, 0, 0);
        }
        // One cell at 40 dpi: about 20 x 8 pixels, minus its text.
        QVERIFY2(red > 50 && red < 400, qPrintable(QString::number(red)));
    }

    void emptyRowsAtTheEndAreNotPrinted()
    {
        // The import screen keeps its 1000 design rows; only the written ones print.
        QTemporaryDir dir;
        // Filled by hand because fillSummary would reduce the row count; here 997 empty rows stay
        // in the grid behind the three written ones.
        SpreadsheetGrid grid(7, 1000);
        for (int r = 1; r <= 3; ++r) {
            grid.setActiveRow(r);
            grid.setActiveCol(1);
            grid.setActiveText(QStringLiteral("Name%1").arg(r));
        }
        QPrinter printer;
        toPdf(printer, pdfPath(dir, QStringLiteral("import")));
        QVERIFY(Print_Import_Preview(grid, printer, QStringLiteral("Test College"), nullptr));
        const QList<QStringList> pages = pdfPages(pdfPath(dir, QStringLiteral("import")));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Name3")));
    }

    void hiddenColumnsDoNotPrint()
    {
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 1);
        // setColumnHidden counts columns from 0, unlike setActiveCol and setColumnWidthChars, so 1
        // is the second column.
        grid.setColumnHidden(1, true); // "Name"
        QPrinter printer;
        toPdf(printer, pdfPath(dir, QStringLiteral("hidden")));
        QVERIFY(Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), nullptr));
        const QStringList lines = wordLines(pdfPages(pdfPath(dir, QStringLiteral("hidden"))).value(0));
        QCOMPARE(lines.mid(2, 2), (QStringList{"User ID D.O.B. WR WC Mem NVR VR Risk Date",
                                               "USR0001ABC 01/02/85 2 4 7 3 2 b. Moderate 17/12/26"}));
    }

    // A name far longer than its column leaves the sheet's text at a legible size: the name goes on
    // over more lines of its row, whole, and the other cells keep their size and their row.
    void longNameKeepsTheTextLegible_data()
    {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("ordinary names") << "Okafor Amira" << false;
        QTest::newRow("surname of 50 wide letters") << QString(50, QLatin1Char('W')) + QStringLiteral(" Amira") << true;
        // There is no blank to break at, so the name has to be broken between letters.
        QTest::newRow("name of 100 wide letters") << QString(100, QLatin1Char('W')) << true;
    }

    // Measures the words on the page to judge type size and line breaks, then reads the same page
    // as text to see that the neighbouring rows are intact. The long name is the middle one of
    // three, so a row stands on either side of it.
    void longNameKeepsTheTextLegible()
    {
        QFETCH(QString, pupil);
        QFETCH(bool, wrapped);
        QTemporaryDir dir;
        SpreadsheetGrid grid(6, 5);
        fillSecurity(grid, {QStringLiteral("Ives Mary"), pupil, QStringLiteral("Zane Tom")});
        QPrinter printer(QPrinter::HighResolution); // as the sheets print
        const QString pdf = pdfPath(dir, QStringLiteral("security"));
        toPdf(printer, pdf, QPageLayout::Portrait);
        QVERIFY(Print_Security_Chart(grid, printer, QStringLiteral("Test College"), nullptr));

        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        QString pupilText;
        double smallest = 1e9;
        double ordinary = 0;
        QList<double> pupilTops;
        for (const PdfWord &w : words) {
            // Portrait A4 is 842 points high, so only words whose top lies between 72 and 742 are
            // measured.
            if (w.box.top() < 72 || w.box.top() > 842 - 100)
                continue; // the header and the footer
            smallest = std::min(smallest, w.box.height());
            if (w.text == QLatin1String("USR0001ABC"))
                ordinary = w.box.height();
            // Nothing else in this grid begins with W, and the WR and WC of the key are in the
            // skipped footer, so these words are the pieces of the long name. "Okafor Amira" gives
            // none.
            if (w.text.startsWith(QLatin1Char('W'))) {
                pupilText += w.text;
                pupilTops << w.box.top();
            }
        }
        // pdftotext's word boxes are the font's ascent plus descent high: 9.22 pt for the grid's
        // 8.25 pt type. The cells keep that size, or shrink to 7 pt at the least.
        const auto points = [](double height) { return height * 8.25 / 9.22; };
        // A box of 9.22 points converts to 8.25 point type, and 7 point type has a box of about
        // 7.82. The limit of 6.99 leaves room for rounding.
        QVERIFY2(points(smallest) >= 6.99, qPrintable(QString::number(points(smallest))));
        if (!wrapped) {
            // With ordinary names nothing may shrink at all, so the ID's box must have the full
            // height.
            QVERIFY2(std::abs(ordinary - 9.22) < 0.05, qPrintable(QString::number(ordinary)));
        } else {
            // The letters of the long name in reading order, on two lines or more, one below the other.
            QCOMPARE(pupilText, QString(pupil).remove(QStringLiteral(" Amira")));
            QVERIFY2(pupilTops.size() >= 2, qPrintable(QString::number(pupilTops.size())));
            QVERIFY(std::is_sorted(pupilTops.begin(), pupilTops.end()));
        }

        // Row by row: the rows around the long one are whole on lines of their own.
        const QStringList text = wordLines(pdfPages(pdf).value(0));
        const QString all = text.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("USR0001ABC Ives Mary 01/02/85 (D.O.B.) Year 10 Yes")), qPrintable(all));
        QVERIFY2(text.contains(QStringLiteral("USR0003ABC Zane Tom 01/02/85 (D.O.B.) Year 10 Yes")), qPrintable(all));
        QVERIFY2(!all.contains(QChar(0x2026)) && !all.contains(QLatin1String("...")), qPrintable(all));
        if (pupil.endsWith(QLatin1String(" Amira")))
            QVERIFY2(all.contains(QStringLiteral("Amira")), qPrintable(all));
    }

    // A page that cannot be started ends the job without sending any of it to the printer; the
    // print server takes the next job as before.
    void aPageThatCannotStartSendsNothing()
    {
        QVERIFY2(printserver::running(), "the private print server is not running");
        const QString queue = QStringLiteral("tst_printsetups_pages");
        QVERIFY(printserver::addQueue(queue));
        SpreadsheetGrid grid(10, 1000);
        fillSummary(grid, 120);
        // Passed as a QPrinter reference, it still has its own newPage called, because that
        // function is virtual.
        PageRefusingPrinter refusing(QPrinter::HighResolution);
        refusing.setPrinterName(queue);
        refusing.setPageOrientation(QPageLayout::Landscape);
        QString error;
        const bool printed = Print_Scores_Summary(grid, refusing, QStringLiteral("Test College"), &error);
        // Read before the second printout, so that a job sent by the stopped one can be told from
        // the next one's.
        const QStringList sent = printserver::jobs(queue);

        // An ordinary printer on the same queue: its success shows that the stopped job left
        // nothing behind that blocks the next.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        QString nextError;
        const bool next = Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), &nextError);
        const QStringList afterNext = printserver::jobs(queue);
        QVERIFY(printserver::removeQueue(queue));

        QVERIFY(!printed);
        // The 120 rows need more than one page, and page 2 is the first that newPage is asked for.
        QCOMPARE(error, QStringLiteral("Printing stopped before page 2."));
        QCOMPARE(sent, QStringList());
        QVERIFY2(next, qPrintable(nextError));
        QCOMPARE(afterNext.size(), 1);
    }

    // A sheet whose printout cannot be written whole (a full disk; here a limit on the size of the
    // files this program writes) on its last page or in its last bytes is not reported as printed:
    // a printer gets no job, and a file is neither made nor left cut short.
    void aSheetNotWrittenWholeGoesNowhere_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<bool>("inLastPage"); // else in the document's last bytes
        QTest::newRow("printer, last page") << false << true;
        QTest::newRow("printer, last bytes") << false << false;
        QTest::newRow("file, last page") << true << true;
        QTest::newRow("file, last bytes") << true << false;
    }

    // Prints the same sheet twice: once whole, to learn its size and where its last page begins,
    // and once under a file size limit set from those numbers. The second printout must fail with
    // one warning and leave neither a file nor a job.
    void aSheetNotWrittenWholeGoesNowhere()
    {
        QFETCH(bool, toFile);
        QFETCH(bool, inLastPage);
        QVERIFY2(printserver::running(), "the private print server is not running");
        QTemporaryDir dir;
        const QString queue = QStringLiteral("tst_printsetups_cut");
        QVERIFY(printserver::addQueue(queue));
        QStringList pupils;
        for (int i = 1; i <= 150; ++i)
            pupils << QStringLiteral("Surname%1 Forename").arg(i);
        SpreadsheetGrid grid(6, 200);
        fillSecurity(grid, pupils);
        const QString file = dir.filePath(QStringLiteral("security.pdf"));
        const QString done = QStringLiteral("Security settings chart has been sent to your printer");
        kivo::Prompt::setScripted(true);
        kivo::PrintDialogs::setScripted(true);
        // Clears the recorded boxes and sets the dialog's answer afresh on each call, so the boxes
        // read after the second printout are that printout's alone.
        const auto print = [&] {
            kivo::Prompt::clearShown();
            kivo::PrintDialogs::clear();
            if (toFile)
                kivo::PrintDialogs::printToPdfNext(file);
            else
                kivo::PrintDialogs::printToPrinterNext(queue);
            return kivo::printSheet(grid, Print_Security_Chart, QStringLiteral("Test College"), done);
        };

        // The whole printout first, to find where its last page and its end lie.
        const auto whole = print();
        QStringList jobs = printserver::jobs(queue);
        // If the first printout made no job or file, nothing is read and bytes stays empty; the
        // checks at the end then report it.
        QFile wholeFile(toFile ? file : printserver::jobDocument(jobs.value(0)));
        const QByteArray bytes = wholeFile.open(QIODevice::ReadOnly) ? wholeFile.readAll() : QByteArray();
        // Removes the whole printout, so that a file found in the folder at the end can only come
        // from the limited one.
        QFile::remove(file);
        // The line break in the pattern matters: without it the search would also find "/Type
        // /Pages", the page tree.
        const qsizetype lastPage = bytes.lastIndexOf("/Type /Page\n");
        // Either 100 bytes past the start of the last page object, or one byte short of the whole:
        // a printout of 50,000 bytes would get a limit of 49,999.
        const qsizetype cut = inLastPage ? lastPage + 100 : bytes.size() - 1;

        kivo::SheetPrintResult result = kivo::SheetPrintResult::Printed;
        {
            // With no bytes read, cut can be -1, which would turn into a huge limit as an unsigned
            // rlim_t; it is raised to 0 instead. The inner block ends the limit object's life
            // before the queue is read and the results are checked.
            const FileSizeLimit limit(rlim_t(std::max<qsizetype>(cut, 0)));
            QVERIFY(limit.ok());
            result = print();
        }
        const QList<kivo::PromptRecord> shown = kivo::Prompt::shown();
        jobs = printserver::jobs(queue);
        QVERIFY(printserver::removeQueue(queue));
        kivo::Prompt::setScripted(false);
        kivo::PrintDialogs::setScripted(false);

        QCOMPARE(int(whole), int(kivo::SheetPrintResult::Printed));
        // Two different positions mean at least two pages. If the pattern is not found both are
        // -1, and the check fails as well.
        QVERIFY2(lastPage > bytes.indexOf("/Type /Page\n"), "the whole sheet has fewer than two pages");
        QCOMPARE(int(result), int(kivo::SheetPrintResult::Failed));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, kivo::PromptIcon::Warning);
        if (toFile) {
            QCOMPARE(shown[0].text,
                     QStringLiteral("The sheet could not be printed. The file \"%1\" could not be written.").arg(file));
            // Hidden files are listed too, so a temporary file left under a dotted name would be
            // noticed.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        } else {
            QCOMPARE(shown[0].text, QStringLiteral("The sheet could not be printed. The printout could not be written "
                                                   "whole, so nothing was sent to the printer \"%1\".")
                                        .arg(queue));
            QCOMPARE(jobs.size(), 1); // the whole one
        }
    }

    // Calls the sheet function directly, so the reason arrives in the error string rather than in
    // a box. printCommand expects the same sentence behind "The sheet could not be printed."
    void aPrinterThatCannotBeOpenedIsReported()
    {
        QTemporaryDir dir;
        SpreadsheetGrid grid(10, 5);
        fillSummary(grid, 2);
        QPrinter printer;
        const QString pdf = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
        toPdf(printer, pdf);
        QString error;
        QVERIFY(!Print_Scores_Summary(grid, printer, QStringLiteral("Test College"), &error));
        QCOMPARE(error, QStringLiteral("The file \"%1\" could not be written.").arg(pdf));
        QVERIFY(!QFile::exists(pdf));
    }
};

// Supplies main with the application object that QPrinter needs. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPrintSetups)
#include "tst_printsetups.moc"
