#include "platform/FileDialogs.h"
#include "platform/PrintDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kivo;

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
};

void TstDialogs::fileDialogsAnswerFromTheQueue()
{
    FileDialogs::clear();
    FileDialogs::setNextFileName("/tmp/people.csv");
    FileDialogs::setNextFileName(""); // Cancel
    QCOMPARE(FileDialogs::openFileName(nullptr, "Import from file", "C:\\data", "Text files (*.txt *.csv)"),
             QStringLiteral("/tmp/people.csv"));
    QCOMPARE(FileDialogs::saveFileName(nullptr, "Save archive"), QString());

    FileDialogs::setScripted(true); // nothing queued: cancelled, never a real dialog
    QCOMPARE(FileDialogs::openFileName(nullptr, "Load archive"), QString());
    FileDialogs::setScripted(false);

    const QList<FileDialogRequest> r = FileDialogs::requests();
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].kind, QStringLiteral("open"));
    QCOMPARE(r[0].caption, QStringLiteral("Import from file"));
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
    QTest::newRow("two filters") << "Text comma-separated (.txt)|*.txt|Comma Separated (.csv)|*.csv"
                                 << "Text comma-separated (.txt) (*.txt);;Comma Separated (.csv) (*.csv)";
    QTest::newRow("several patterns") << "Data|*.txt;*.csv" << "Data (*.txt *.csv)";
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
    QFile f(dir.filePath("import.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString caption;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        caption = d->windowTitle();
        d->selectFile(dir.filePath("import.csv"));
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
    PrintDialogs::printToPdfNext(pdf);
    PrintDialogs::cancelNext();

    QPrinter printer;
    QVERIFY(PrintDialogs::choosePrinter(printer, nullptr, "Print"));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), pdf);
    {
        QPainter p(&printer);
        p.drawText(QPointF(100, 100), "Scores summary");
    }
    QProcess pdftotext;
    pdftotext.start("pdftotext", {pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(pdftotext.readAllStandardOutput()).trimmed(), QStringLiteral("Scores summary"));

    QPrinter second;
    QVERIFY(!PrintDialogs::choosePrinter(second));
    PrintDialogs::setScripted(true);
    QVERIFY(!PrintDialogs::choosePrinter(second)); // nothing queued
    PrintDialogs::setScripted(false);
    QCOMPARE(PrintDialogs::shownCount(), 3);
}

// The real dialog: the output file chosen once is where the next dialog starts.
void TstDialogs::printerDialogStartsFromTheLastFile()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("security.pdf");
    PrintDialogs::clear();
    PrintDialogs::setScripted(false);
    QStringList shownFiles;
    const auto answer = [&](const QString &typed) {
        QTimer::singleShot(0, this, [&, typed] {
            auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            shownFiles << file->text();
            if (typed.isEmpty()) {
                d->reject();
                return;
            }
            file->setText(typed);
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    QPrinter first;
    answer(pdf);
    QVERIFY(PrintDialogs::choosePrinter(first));
    QCOMPARE(first.outputFileName(), pdf);

    QPrinter second;
    answer(QString());
    QVERIFY(!PrintDialogs::choosePrinter(second));
    QCOMPARE(shownFiles.size(), 2);
    QCOMPARE(shownFiles.at(1), pdf);
}

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
