/*
 * Checks that file and print dialogs hand back the right answer, and that a print job counts as
 * printed only when it was taken. Some tests queue answers in the static FileDialogs and
 * PrintDialogs, which then open no window. Others let the real Qt dialog open and fill it in from
 * a zero-delay timer set just before the call, since the call blocks until the dialog closes. The
 * queues, the scripted flag and the last print choice outlive a single test, so tests clear them
 * first. Printed pages are read back from a PDF file or from the document the private print server
 * received.
 */
#include "PdfReadBack.h"
#include "PrintServer.h"

#include "platform/FileDialogs.h"
#include "platform/PrintDialogs.h"
#include "platform/PrintJob.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

using namespace kivo;

namespace {

// Must equal the entry in the dialog's printer list letter for letter: findText matches exactly
// and gives -1 for any other wording, which would select nothing.
const QString toFile = QStringLiteral("Print to File (PDF)");

// Answers the next printer dialog: a PDF path, a printer's name, or nothing for Cancel; *shown gets
// "destination|file" as the dialog opened.
void answerPrintDialog(const QString &choice, QStringList *shown)
{
    // Call this before the dialog opens: the timer fires once the dialog's own event loop runs,
    // when the dialog is the active modal widget. The choice is copied because this function has
    // returned by then; the list behind shown must outlive the dialog.
    QTimer::singleShot(0, qApp, [choice, shown] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        auto *destination = d->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(destination && file);
        *shown << destination->currentText() + QLatin1Char('|') + file->text();
        // What the dialog opened with is already recorded here, before anything is changed, so a
        // cancelled dialog adds its entry too.
        if (choice.isEmpty()) {
            d->reject();
            return;
        }
        // The ending alone decides: "/tmp/x.pdf" selects the PDF entry and fills in the path,
        // while "kivo-refusing" selects the queue of that name.
        if (choice.endsWith(QLatin1String(".pdf"))) {
            destination->setCurrentIndex(destination->findText(toFile));
            file->setText(choice);
        } else {
            destination->setCurrentIndex(destination->findText(choice));
        }
        QMetaObject::invokeMethod(d, "accept");
    });
}

} // namespace

// Qt Test runs the slots in the order declared here, and each _data slot supplies the rows for the
// slot of the same name.
class TstDialogs : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogsAnswerFromTheQueue();
    void pipeFiltersBecomeQtFilters_data();
    void pipeFiltersBecomeQtFilters();
    void realOpenDialogReturnsTheChosenFile();
    void printerDialogPrintsToPdfOrCancels();
    void printerDialogStartsFromTheLastFile();
    void reusedPrinterStartsFromTheLastChoice();
    void printedOnlyWhenTheServerTakesTheJob_data();
    void printedOnlyWhenTheServerTakesTheJob();
    void dialogOffersNoChoiceOfPages_data();
    void dialogOffersNoChoiceOfPages();
};

void TstDialogs::fileDialogsAnswerFromTheQueue()
{
    FileDialogs::clear();
    FileDialogs::setNextFileName("/tmp/people.csv");
    FileDialogs::setNextFileName(""); // Cancel
    // Answers are used up in the order queued, whichever kind of dialog asks: this open takes
    // people.csv, and the save after it takes the empty name and returns an empty string.
    QCOMPARE(FileDialogs::openFileName(nullptr, "Import from file", "C:\\data", "Text files (*.txt *.csv)"),
             QStringLiteral("/tmp/people.csv"));
    QCOMPARE(FileDialogs::saveFileName(nullptr, "Save archive"), QString());

    FileDialogs::setScripted(true); // nothing queued: cancelled, never a real dialog
    QCOMPARE(FileDialogs::openFileName(nullptr, "Load archive"), QString());
    FileDialogs::setScripted(false);

    const QList<FileDialogRequest> r = FileDialogs::requests();
    // The dialog that had no answer queued is recorded as well: open, save, open makes three.
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].kind, QStringLiteral("open"));
    QCOMPARE(r[0].caption, QStringLiteral("Import from file"));
    // The directory was passed with a backslash and is recorded with a forward slash, its drive
    // letter kept.
    QCOMPARE(r[0].directory, QStringLiteral("C:/data"));
    QCOMPARE(r[0].filter, QStringLiteral("Text files (*.txt *.csv)"));
    QCOMPARE(r[1].kind, QStringLiteral("save"));
    QCOMPARE(r[2].caption, QStringLiteral("Load archive"));
    FileDialogs::clear();
    QVERIFY(FileDialogs::requests().isEmpty());
}

void TstDialogs::pipeFiltersBecomeQtFilters_data()
{
    QTest::addColumn<QString>("pipe");
    QTest::addColumn<QString>("qt");
    // The pipe form alternates label and pattern. Each pair becomes "label (pattern)" and pairs
    // are joined by ";;", so a label that already ends in "(.txt)" keeps it and gains "(*.txt)".
    QTest::newRow("two filters") << "Text comma-separated (.txt)|*.txt|Comma Separated (.csv)|*.csv"
                                 << "Text comma-separated (.txt) (*.txt);;Comma Separated (.csv) (*.csv)";
    // Semicolons between patterns become spaces, the separator Qt expects inside the brackets.
    QTest::newRow("several patterns") << "Data|*.txt;*.csv" << "Data (*.txt *.csv)";
    // Without a pipe the text passes through unchanged.
    QTest::newRow("already a Qt filter") << "MS Access 2000 (*.mdb)" << "MS Access 2000 (*.mdb)";
}

void TstDialogs::pipeFiltersBecomeQtFilters()
{
    QFETCH(QString, pipe);
    QFETCH(QString, qt);
    QCOMPARE(FileDialogs::qtFilter(pipe), qt);
}

void TstDialogs::realOpenDialogReturnsTheChosenFile()
{
    QTemporaryDir dir;
    // The file has to exist before the dialog opens, so that there is something to choose.
    QFile f(dir.filePath("import.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString caption;
    // Capturing by reference is fine here, as dir and caption live until openFileName returns, and
    // that is after the dialog has closed.
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        caption = d->windowTitle();
        d->selectFile(dir.filePath("import.csv"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    QCOMPARE(FileDialogs::openFileName(nullptr, "Import from file", dir.path(), "CSV files (*.csv)"),
             dir.filePath("import.csv"));
    QCOMPARE(caption, QStringLiteral("Import from file"));
    QVERIFY(FileDialogs::requests().isEmpty()); // real dialogs are not recorded
}

void TstDialogs::printerDialogPrintsToPdfOrCancels()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("summary.pdf");
    PrintDialogs::clear();
    // Two answers are queued for the first two calls below: the PDF path, then a cancel. The third
    // call finds the queue empty.
    PrintDialogs::printToPdfNext(pdf);
    PrintDialogs::cancelNext();

    QPrinter printer;
    QVERIFY(PrintDialogs::choosePrinter(printer, nullptr, "Print"));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), pdf);
    {
        // The painter's scope ends before pdftotext runs, because the PDF is completed only when
        // painting ends.
        QPainter p(&printer);
        p.drawText(QPointF(100, 100), "Scores summary");
    }
    QProcess pdftotext;
    pdftotext.start("pdftotext", {pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(10000));
    // Trimming also removes the form feed that pdftotext writes after a page.
    QCOMPARE(QString::fromUtf8(pdftotext.readAllStandardOutput()).trimmed(), QStringLiteral("Scores summary"));

    QPrinter second;
    QVERIFY(!PrintDialogs::choosePrinter(second));
    PrintDialogs::setScripted(true);
    QVERIFY(!PrintDialogs::choosePrinter(second)); // nothing queued
    PrintDialogs::setScripted(false);
    // Scripted dialogs count as shown, cancelled or not: the PDF, the queued cancel and the one
    // with nothing queued.
    QCOMPARE(PrintDialogs::shownCount(), 3);
}

// The real dialog, with a print server whose default printer is "kivo-printer": the output file
// or the printer chosen once is where the next dialog starts.
void TstDialogs::printerDialogStartsFromTheLastFile()
{
    QVERIFY2(printserver::running(), "the private print server is not running");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("security.pdf");
    PrintDialogs::clear();
    PrintDialogs::setScripted(false);
    QStringList shown; // "destination|file" as each dialog opened
    const auto answer = [&](const QString &choice) { answerPrintDialog(choice, &shown); };
    // Each dialog gets a new printer, so a remembered choice can only come from PrintDialogs, not
    // from the printer object.
    QPrinter first;
    answer(pdf);
    QVERIFY(PrintDialogs::choosePrinter(first));
    QCOMPARE(first.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(first.outputFileName(), pdf);

    QPrinter second;
    answer(QStringLiteral("kivo-refusing"));
    QVERIFY(PrintDialogs::choosePrinter(second));
    QCOMPARE(second.outputFormat(), QPrinter::NativeFormat);
    QCOMPARE(second.printerName(), QStringLiteral("kivo-refusing"));

    QPrinter third;
    answer(QString());
    QVERIFY(!PrintDialogs::choosePrinter(third));
    QCOMPARE(shown.size(), 3);
    // Only the destination is compared for a printer; for the PDF entry below the file name must
    // match too.
    QCOMPARE(shown.at(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("kivo-printer"));
    QCOMPARE(shown.at(1), toFile + QLatin1Char('|') + pdf);
    QCOMPARE(shown.at(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("kivo-refusing"));
}

// The report keeps one printer for the run, which still holds the file it last printed to: its
// dialog starts from the last choice of any dialog all the same, as a new printer's does.
void TstDialogs::reusedPrinterStartsFromTheLastChoice()
{
    QVERIFY2(printserver::running(), "the private print server is not running");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // The dialog before this test ended on "kivo-refusing", yet the first one here must open on
    // the default printer, so clear() has to forget the last choice as well.
    PrintDialogs::clear();
    PrintDialogs::setScripted(false);
    QStringList shown;
    QPrinter report(QPrinter::HighResolution);
    answerPrintDialog(pdf, &shown);
    QVERIFY(PrintDialogs::choosePrinter(report));
    {
        QPainter p(&report);
        p.drawText(QPointF(600, 600), QStringLiteral("Individual report"));
    }
    QCOMPARE(report.outputFileName(), pdf);
    // Cancelling must leave the remembered choice alone: the dialog for sheet, opened next, still
    // has to start from the PDF file.
    answerPrintDialog(QString(), &shown);
    QVERIFY(!PrintDialogs::choosePrinter(report));

    QPrinter sheet(QPrinter::HighResolution);
    answerPrintDialog(QStringLiteral("kivo-refusing"), &shown);
    QVERIFY(PrintDialogs::choosePrinter(sheet));
    // The report printer still holds the PDF path, but the last choice made, for sheet, was
    // "kivo-refusing", and that is what its dialog must show.
    answerPrintDialog(QString(), &shown);
    QVERIFY(!PrintDialogs::choosePrinter(report));

    // Entries 0 and 3 are compared with themselves, so this checks the count and the two PDF
    // entries; the other two are checked by destination below. value() gives an empty string where
    // at() would assert if fewer dialogs were recorded.
    QCOMPARE(shown, (QStringList{shown.value(0), toFile + QLatin1Char('|') + pdf, toFile + QLatin1Char('|') + pdf,
                                 shown.value(3)}));
    QCOMPARE(shown.at(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("kivo-printer"));
    QCOMPARE(shown.at(3).section(QLatin1Char('|'), 0, 0), QStringLiteral("kivo-refusing"));
}

// A job counts as printed only when its printer's server took it, however the last job before it
// fared: each row first has a job refused, then prints one page to its destination.
void TstDialogs::printedOnlyWhenTheServerTakesTheJob_data()
{
    QTest::addColumn<QString>("destination"); // a queue, "removed" for one deleted after the dialog, or "file"
    QTest::addColumn<QString>("error");        // empty when the job is printed

    QTest::newRow("printer not accepting jobs")
        << "kivo-refusing"
        << "The printer \"kivo-refusing\" did not take the job: Destination \"kivo-refusing\" is not accepting jobs.";
    // This text is only the start of the message: the reason that follows it is left open.
    QTest::newRow("printer removed after the dialog")
        << "removed" << "The printer \"tst_dialogs_removed\" did not take the job: ";
    QTest::newRow("print server gone after the dialog")
        << "gone" << "The printer \"kivo-printer\" did not take the job: The print server cannot be reached.";
    QTest::newRow("printer taking the job") << "tst_dialogs" << "";
    QTest::newRow("PDF file") << "file" << "";
}

void TstDialogs::printedOnlyWhenTheServerTakesTheJob()
{
    QFETCH(QString, destination);
    QFETCH(QString, error);
    QVERIFY2(printserver::running(), "the private print server is not running");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    // Only finish() is given why, so a job that fails to begin returns false with why untouched.
    const auto printPage = [](QPrinter &printer, QString *why) {
        PrintJob job(printer);
        QPainter p;
        if (!job.begin(p))
            return false;
        p.drawText(QPointF(600, 600), QStringLiteral("Scores summary"));
        return job.finish(p, why);
    };

    QPrinter refused(QPrinter::HighResolution);
    refused.setPrinterName(QStringLiteral("kivo-refusing"));
    QString why;
    QVERIFY(!printPage(refused, &why));

    // "removed" and "gone" are turned into real queue names; the other destinations are used as
    // they stand.
    QString queue = destination;
    if (destination == QLatin1String("removed"))
        queue = QStringLiteral("tst_dialogs_removed");
    if (destination == QLatin1String("gone"))
        queue = QStringLiteral("kivo-printer");
    // Only these two queues are made here. "kivo-printer" and "kivo-refusing" are expected on the
    // server already.
    if (destination == QLatin1String("removed") || destination == QLatin1String("tst_dialogs"))
        QVERIFY(printserver::addQueue(queue));
    PrintDialogs::clear();
    if (destination == QLatin1String("file"))
        PrintDialogs::printToPdfNext(pdf);
    else
        PrintDialogs::printToPrinterNext(queue);
    QPrinter printer(QPrinter::HighResolution);
    QVERIFY(PrintDialogs::choosePrinter(printer));
    // Removed only after the dialog has accepted it, so that the failure comes from the job and
    // not from the choice.
    if (destination == QLatin1String("removed"))
        QVERIFY(printserver::removeQueue(queue));

    // The print server is looked for where nothing listens from here on, as when it has stopped.
    const QByteArray server = qgetenv("CUPS_SERVER");
    QTemporaryDir nowhere;
    if (destination == QLatin1String("gone")) {
        qputenv("CUPS_SERVER", QFile::encodeName(nowhere.filePath("cups.sock")));
        // CUPS keeps the server name it has looked up. Setting null drops it, so that CUPS_SERVER
        // is read again at the next use.
        cupsSetServer(nullptr);
    }
    why.clear();
    const bool printed = printPage(printer, &why);
    // Restored before the results are checked, so a failed check cannot leave later tests without
    // a server; the jobs() call below needs it too.
    qputenv("CUPS_SERVER", server);
    cupsSetServer(nullptr);
    const QStringList jobs = printserver::jobs(queue);
    if (destination == QLatin1String("tst_dialogs")) {
        // The document is copied before the queue is removed, since its jobs go with it. The
        // outcome is kept and checked after the removal, so that a failure does not leave the
        // queue behind.
        const bool copied = jobs.size() == 1 && QFile::copy(printserver::jobDocument(jobs.first()), pdf);
        QVERIFY(printserver::removeQueue(queue)); // and its jobs
        QCOMPARE(jobs.size(), 1);
        QVERIFY(copied);
    }
    QCOMPARE(printed, error.isEmpty());
    // The expected text need only be the start of the message. An empty one would match any
    // message, so the second half requires that why is empty exactly when no error is expected.
    QVERIFY2(why.left(error.size()) == error && why.isEmpty() == error.isEmpty(), qPrintable(why));
    if (printed)
        QCOMPARE(pdfreadback::textLines(pdf), QStringList{QStringLiteral("Scores summary")});
}

// The real dialog, its options shown, offers no choice of pages (nothing would honour one), for a
// file or a printer, whatever range the printer held before: the print after it has every page.
void TstDialogs::dialogOffersNoChoiceOfPages_data()
{
    QTest::addColumn<QString>("destination");
    QTest::newRow("file") << "file";
    QTest::newRow("printer") << "tst_dialogs_pages";
}

void TstDialogs::dialogOffersNoChoiceOfPages()
{
    QFETCH(QString, destination);
    QVERIFY2(printserver::running(), "the private print server is not running");
    QVERIFY2(pdfreadback::toolsInstalled(), "poppler-utils is missing");
    const bool intoFile = destination == QLatin1String("file");
    if (!intoFile)
        QVERIFY(printserver::addQueue(destination));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pages.pdf");
    PrintDialogs::clear();
    PrintDialogs::setScripted(false);
    QPrinter printer(QPrinter::HighResolution);
    // A range is planted first: if it survived the dialog, pages 2 and 3 alone could be printed,
    // and the checks at the end would show it.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);

    QStringList offered;    // the choices of pages a user sees
    QStringList pageSet;    // the page set, as seen
    bool optionsOff = false;
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        optionsOff = !d->testOption(QAbstractPrintDialog::PrintPageRange)
                     && !d->testOption(QAbstractPrintDialog::PrintCurrentPage)
                     && !d->testOption(QAbstractPrintDialog::PrintSelection);
        auto *destinations = d->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(destinations);
        destinations->setCurrentIndex(destinations->findText(intoFile ? toFile : destination));
        if (intoFile)
            d->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
        // The options are opened before looking for page choices; while folded away they would
        // count as not visible, and the test would pass without having seen them.
        for (auto *button : d->findChildren<QPushButton *>()) {
            if (button->text().contains(QLatin1String("Options")))
                button->click();
        }
        for (const char *name : {"printAll", "printRange", "from", "to", "pagesRadioButton", "pagesLineEdit",
                                 "printCurrentPage", "printSelection"}) {
            auto *w = d->findChild<QWidget *>(QLatin1String(name));
            // A name this dialog does not have is passed over. isVisibleTo asks whether the widget
            // would show whenever the dialog does, so a hidden parent in between counts as hidden.
            if (w && w->isVisibleTo(d))
                offered << QLatin1String(name);
        }
        auto *set = d->findChild<QWidget *>(QStringLiteral("pageSetCombo"));
        if (set && set->isVisibleTo(d))
            pageSet << (set->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        QMetaObject::invokeMethod(d, "accept");
    });
    // The result is kept and checked only after the queue made for this test has been removed.
    const bool chosen = PrintDialogs::choosePrinter(printer);
    QStringList sent;
    if (chosen) {
        PrintJob job(printer);
        QPainter p;
        QVERIFY(job.begin(p));
        for (int page = 1; page <= 4; ++page) {
            // The first page is there once painting begins, so four pages take three calls.
            if (page > 1)
                QVERIFY(printer.newPage());
            p.drawText(QPointF(1200, 1200), QStringLiteral("Page %1").arg(page));
        }
        QString error;
        QVERIFY2(job.finish(p, &error), qPrintable(error));
    }
    if (!intoFile) {
        const QStringList jobs = printserver::jobs(destination);
        if (jobs.size() == 1)
            QVERIFY(QFile::copy(printserver::jobDocument(jobs.first()), pdf));
        QVERIFY(printserver::removeQueue(destination));
        QCOMPARE(jobs.size(), 1);
    }

    QVERIFY(chosen);
    QCOMPARE(offered, QStringList());
    QVERIFY(optionsOff);
    // The page set may be seen in both cases, but it must be disabled for a file and enabled for a
    // printer.
    QCOMPARE(pageSet, QStringList{intoFile ? QStringLiteral("disabled") : QStringLiteral("enabled")});
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    QCOMPARE(printer.fromPage(), 0);
    QCOMPARE(printer.toPage(), 0);
    QCOMPARE(pdfreadback::textLines(pdf),
             (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3"),
                          QStringLiteral("Page 4")}));
    // The document read back holds the pages as they were sent. A "page-ranges" option would
    // instead have the print server leave some out, so its absence is checked separately.
    const QStringList options = printer.printEngine()->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
    QVERIFY2(!options.contains(QStringLiteral("page-ranges")), qPrintable(options.join(' ')));
}

// The dialogs are widgets, so this needs the main function that creates a QApplication.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
