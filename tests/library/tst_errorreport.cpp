// Errors with trace lines, the error report window and its mail.
#include "library/ApplicationSetting.h"
#include "library/ErrorReportMail.h"
#include "library/ErrorReporter.h"
#include "library/TracedError.h"
#include "library/ErrorReportWindow.h"
#include "platform/Mailer.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/db/DbError.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kivo;

namespace {
// An error's description and its trace lines share one string, parted by this: the first line is
// the description, the later ones the trace.
const QString crlf = QStringLiteral("\r\n");

// What the replaced mail transport was handed, kept so that tests can check it without sending
// anything.
struct Sent
{
    QString to, subject, body;
};

// Twips of a widget's place, from its pixels (15 twips a pixel).
QRect twips(const QWidget *w)
{
    // The geometry is relative to the parent, so a label in a panel is measured from that panel's
    // corner and the panel from the window's. A label 64 pixels in gives 960.
    const QRect g = w->geometry();
    return QRect(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height()));
}

// The start of a three-step chain: this error passes through middle and outer, each of which adds
// one trace line on the way up.
void innermost()
{
    throw DbError(3265, QStringLiteral("ADODB.Recordset"),
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

void middle()
{
    try {
        innermost();
    } catch (...) {
        // rethrowTraced works on the exception being handled, so it has to be called inside the
        // catch block. traceLine joins its three parts with dots, here to
        // VamorResearchLibrary.SimpleADO.OpenRecordset.
        rethrowTraced(traceLine(QStringLiteral("VamorResearchLibrary"), QStringLiteral("SimpleADO"),
                                QStringLiteral("OpenRecordset")));
    }
}

void outer()
{
    try {
        middle();
    } catch (...) {
        // By now the error already carries a trace line; this one, given as a finished string,
        // must be added after it and not replace it.
        rethrowTraced(QStringLiteral("KivoShell.Legacy.ReadCustomerDetails"));
    }
}
} // namespace

// Lets a MailResult travel in a QVariant, which the data table of sendEmail uses for its result
// column.
Q_DECLARE_METATYPE(kivo::MailResult)

class TestErrorReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<Sent> m_sent;
    // The answer the replaced transport gives. A test may change it before sending, and init puts
    // it back to Sent.
    MailResult m_sendResult = MailResult::Sent;

    // The window ShowError would show, kept for inspection.
    std::unique_ptr<ErrorReportWindow> report(TracedError &error, const QString &caption, int style,
                                           const ApplicationSetting *setting = nullptr,
                                           const QString &catching = {},
                                           const QString &host = QStringLiteral("Unknown"),
                                           const QString &address = {})
    {
        // The reporter is gone when this helper returns while the window lives on, so the window
        // must keep its own copy of the address for a later click on Send Email.
        ErrorReporter reporter;
        reporter.setSendErrorAddress(address);
        // prepareReport returns a plain pointer; the caller owns the window from here on and
        // deletes it with the unique_ptr.
        return std::unique_ptr<ErrorReportWindow>(
            reporter.prepareReport(error, caption, style, setting, catching, host));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the common application data folder at the temporary directory for the whole run,
        // before a test creates any settings object.
        qputenv("KIVO_COMMON_APPDATA", m_dir.path().toUtf8());
        // Message boxes are recorded in Prompt::shown() instead of waiting for a click, so
        // sendEmail can run unattended.
        Prompt::setScripted(true);
        Mailer::setTransport([this](const QString &to, const QString &subject, const QString &body, QString *) {
            m_sent.append({to, subject, body});
            // Read at the moment of sending through the captured this, so one transport serves all
            // rows of sendEmail.
            return m_sendResult;
        });
    }

    // Qt Test calls this before each test function and each data row, so counts such as one mail
    // sent start from zero every time.
    void init()
    {
        Prompt::clearShown();
        m_sent.clear();
        m_sendResult = MailResult::Sent;
    }

    void traceLinesCollectInnermostFirst()
    {
        try {
            outer();
            // Reached only if outer returns normally; without it a lost exception would let the
            // test pass unchecked.
            QFAIL("no error raised");
        } catch (const TracedError &e) {
            // Number and source are those of the DbError thrown at the bottom, unchanged by two
            // rethrows. The lines follow the unwinding: the message, then middle, then outer.
            QCOMPARE(e.number(), 3265);
            QCOMPARE(e.source(), QStringLiteral("ADODB.Recordset"));
            QCOMPARE(e.lines(),
                     QStringList({QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                 "requested name or ordinal."),
                                  QStringLiteral("VamorResearchLibrary.SimpleADO.OpenRecordset"),
                                  QStringLiteral("KivoShell.Legacy.ReadCustomerDetails")}));
        }
        // An error of no known kind takes its source from the trace line's program.
        try {
            try {
                // A plain standard exception has neither number nor source. The test expects 51
                // for the number, and for the source the part of the trace line before its first
                // dot, KivoShell.
                throw std::runtime_error("disk on fire");
            } catch (...) {
                rethrowTraced(QStringLiteral("KivoShell.frmMenu.HotLabel1_Click"));
            }
        } catch (const TracedError &e) {
            QCOMPARE(e.number(), 51);
            QCOMPARE(e.source(), QStringLiteral("KivoShell"));
            QCOMPARE(e.description(), QStringLiteral("disk on fire\r\nKivoShell.frmMenu.HotLabel1_Click"));
        }
    }

    void detailedReportWithTwoTraceLines()
    {
        // One trace line is already inside the description; the catching procedure passed to
        // report adds the second.
        TracedError error(53, QStringLiteral("KivoShell"),
                          QStringLiteral("File not found") + crlf + QStringLiteral("KivoShell.Module1.GetInitialisationData"));
        auto form = report(error, QStringLiteral("KIVO Vavu Menu"), ErrorReporter::rsDetailed, nullptr,
                           QStringLiteral("KivoShell.Module1.Main"));

        // The error is passed by reference and the report appends the catching procedure to it, so
        // the caller's object changes as well as the window.
        QCOMPARE(error.description(), QStringLiteral("File not found\r\nKivoShell.Module1.GetInitialisationData"
                                                     "\r\nKivoShell.Module1.Main"));
        QCOMPARE(form->windowTitle(), QStringLiteral("KIVO Vavu Menu"));
        // Both captions are filled whichever panel is shown. The detailed one names the error's
        // source, the simple one the caption passed in.
        QCOMPARE(form->lblDetailedCaption->text(), QStringLiteral("An error has occurred in KivoShell"));
        QCOMPARE(form->lblSimpleCaption->text(), QStringLiteral("An error has occured in KIVO Vavu Menu"));
        QCOMPARE(form->lblErrorNumber->text(), QStringLiteral("53"));
        QCOMPARE(form->Label2->text(), QStringLiteral("Number:"));
        QCOMPARE(form->Label3->text(), QStringLiteral("Description:"));
        QCOMPARE(form->Label1->text(), QStringLiteral("Trace:"));
        // The helper's default host, as no settings object was given.
        QCOMPARE(form->lblApplicationHost->text(), QStringLiteral("Unknown"));

        QCOMPARE(form->lblError.size(), 3);
        QCOMPARE(form->lblError[0]->text(), QStringLiteral("File not found"));
        QCOMPARE(form->lblError[1]->text(), QStringLiteral("KivoShell.Module1.GetInitialisationData"));
        QCOMPARE(form->lblError[2]->text(), QStringLiteral("KivoShell.Module1.Main"));
        // The description is at 600. The first trace line follows 360 lower, at 960, and each
        // later one 240 lower, so the second is at 1200.
        QCOMPARE(twips(form->lblError[0]).topLeft(), QPoint(960, 600));
        QCOMPARE(twips(form->lblError[1]).topLeft(), QPoint(960, 960));
        QCOMPARE(twips(form->lblError[2]).topLeft(), QPoint(960, 1200));
        // Line labels beyond the first are added to fit the trace, so their font, colour and
        // visibility must be matched to it.
        QCOMPARE(form->lblError[2]->font(), form->lblError[0]->font());
        QCOMPARE(form->lblError[2]->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!form->lblError[2]->isHidden());

        // isHidden is used because the window itself is not shown yet; isVisible would be false
        // for both panels.
        QVERIFY(!form->fraDetailedErrorReport->isHidden());
        QVERIFY(form->fraSimpleErrorReport->isHidden());
        // The panel must be as wide as its widest content. Trace lines begin 960 in from its left
        // edge, so that is added to their width, while the caption is measured as it is.
        int widest = ErrorReportWindow::widthTwips(form->lblDetailedCaption);
        for (const QLabel *line : form->lblError)
            widest = std::max(widest, ErrorReportWindow::widthTwips(line) + 960);
        // The height ends 240 below the top of the last line: 1200 + 240 = 1440.
        QCOMPARE(twips(form->fraDetailedErrorReport), QRect(720, 120, widest, 1440));
        // The window adds 720 on the left and 240 on the right of the panel, and 120 above and 960
        // below: 1440 + 120 + 960 = 2520.
        QCOMPARE(pixelsToTwips(form->width()), widest + 720 + 240);
        QCOMPARE(pixelsToTwips(form->height()), 1440 + 120 + 960);
        // The buttons hang from the bottom right corner, 240 from the right edge and 480 from the
        // bottom, so their top is 2520 - 855 = 1665 and they move with the panel's size.
        QCOMPARE(twips(form->fraButtonFrame),
                 QRect(widest + 960 - (2295 + 240), 2520 - (375 + 480), 2295, 375));
        // A red disc with a white cross.
        QCOMPARE(twips(form->Image2), QRect(120, 120, 480, 480));
        const QImage picture = form->Image2->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(32, 32));
        // The centre lies on the cross, (16, 5) on the disc above its arms, and the corner outside
        // the disc, where the picture must be transparent.
        QCOMPARE(picture.pixelColor(16, 16), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(16, 5), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(form->cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(form->cmdSendEmail->text(), QStringLiteral("Send Email"));
    }

    // A long trace is all there to read: nothing is drawn over its lines.
    void longTraceIsNotCovered()
    {
        // The description and twelve trace lines make thirteen labels, enough to reach well down
        // the window.
        QStringList lines{QStringLiteral("Subscript out of range")};
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("KivoAdmin.Module%1.Procedure%1").arg(i);
        TracedError error(9, QStringLiteral("KivoAdmin"), lines.join(crlf));
        auto form = report(error, QStringLiteral("KIVO Vavu"), ErrorReporter::rsDetailed, nullptr, {},
                           QStringLiteral("KIVO Vavu Administration"), QStringLiteral("it@school.example"));
        // Actually shown, because the check below reads painted pixels and not just positions.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->lblError.size(), 13);
        const QImage shot = form->grab().toImage();
        const QColor dataBackground(255, 192, 255);
        int covered = 0;
        // Each comparison adds 0 or 1. One pixel in the data background colour is enough to fail,
        // since it would mean that a data field is painted in the report area.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                covered += shot.pixelColor(x, y) == dataBackground;
        QCOMPARE(covered, 0);
        // The data still reach the mail.
        QCOMPARE(form->lblApplicationHost->text(), QStringLiteral("KIVO Vavu Administration"));
        QVERIFY(form->reportBody().contains(QStringLiteral("KivoAdmin.Module12.Procedure12")));
    }

    void detailedReportWithoutTraceEndsBelowTheDescription()
    {
        TracedError error(-2147217865, QStringLiteral("Microsoft JET Database Engine"), QStringLiteral("No table"));
        auto form = report(error, QStringLiteral("KIVO Vavu Shell"), ErrorReporter::rsDetailed);
        // The number is signed and is shown with its minus sign.
        QCOMPARE(form->lblErrorNumber->text(), QStringLiteral("-2147217865"));
        QCOMPARE(form->lblError.size(), 1);
        // With no trace line the panel ends 240 below the description at 600, so 840 high, and the
        // window shrinks with it.
        QCOMPARE(twips(form->fraDetailedErrorReport).height(), 840);
        QCOMPARE(pixelsToTwips(form->height()), 840 + 120 + 960);
        // The trace heading stays even with nothing after it. The blank line that closes a body
        // with a trace is absent here.
        QCOMPARE(form->reportBody(),
                 QStringLiteral("Automated Error Report\r\n\r\nError Information\r\n\r\n"
                                "Application:\t\tUnknown\r\nError Number:\t\t-2147217865\r\n"
                                "Error Description:\tNo table\r\nError Trace:\t\t\r\n"));
    }

    void simpleReportWithEmptyCaption()
    {
        TracedError error(5, QStringLiteral("KivoShell"), QStringLiteral("Invalid procedure call or argument"));
        auto form = report(error, QString(), ErrorReporter::rsSimple);
        // An empty caption falls back to "Error" for the window title only; the sentence in the
        // panel simply ends after "in ".
        QCOMPARE(form->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(form->lblSimpleCaption->text(), QStringLiteral("An error has occured in "));
        QVERIFY(!form->fraSimpleErrorReport->isHidden());
        QVERIFY(form->fraDetailedErrorReport->isHidden());
        // 6735 x 2535 with the design's panel; the panel grows where the last explanation wraps
        // to more lines than it was drawn for, and the window with it.
        const QRect panel = twips(form->fraSimpleErrorReport);
        QCOMPARE(panel.topLeft(), QPoint(720, 120));
        QCOMPARE(panel.width(), 5775);
        // How the last text wraps depends on the font in use, so the panel height has a lower
        // bound here and the later figures are worked out from it.
        QVERIFY(panel.height() >= 1455);
        QVERIFY(twips(form->Label7).bottom() < panel.height());
        QVERIFY(form->Label7->height() >= form->Label7->heightForWidth(form->Label7->width()));
        // With the panel at its least height this is 1455 + 120 + 960 = 2535. The width is fixed:
        // 720 + 5775 + 240 = 6735.
        const int height = panel.height() + 120 + 960;
        QCOMPARE(form->size(), twipsSize(6735, height));
        // The same corner distances as in the detailed report: 2535 is 2295 wide plus 240, and 855
        // is 375 high plus 480.
        QCOMPARE(twips(form->fraButtonFrame).topLeft(), QPoint(6735 - 2535, height - 855));
        // Unlike the last explanation, these three must fit the width they have, or their text
        // would be cut off.
        for (const QLabel *l : {form->Label4, form->Label5, form->Label6})
            QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->text()));
        QCOMPARE(form->Label5->text(), QStringLiteral("Please contact Vamor Research for technical assistance."));
        QCOMPARE(form->Label4->text(),
                 QStringLiteral("Click OK to close the error report and continue if possible."));
        QCOMPARE(form->Label6->text(),
                 QStringLiteral("Click Details to view information about the error that has occurred."));
        QCOMPARE(form->Label7->text(),
                 QStringLiteral("Click Send Email to send details of the error to Vamor Research technical support."));
    }

    void settingsHolderEmptiesTheApplicationLine()
    {
        // A settings object, even a newly made one, takes the place of the host text: the name
        // passed below does not appear, neither in the window nor in the mail.
        ApplicationSetting setting;
        TracedError error(13, QStringLiteral("KivoShell"), QStringLiteral("Type mismatch"));
        auto form = report(error, QStringLiteral("KIVO Vavu Menu"), ErrorReporter::rsDetailed, &setting, {},
                           QStringLiteral("KIVO Vavu Menu"));
        QCOMPARE(form->lblApplicationHost->text(), QString());
        // The line breaks on both sides make this match the whole line, so a name after the tabs
        // would fail.
        QVERIFY(form->reportBody().contains(QStringLiteral("\r\nApplication:\t\t\r\n")));
    }

    void mailBodyWithThreeTraceLines()
    {
        // Two trace lines are in the description and the catching procedure makes the third.
        TracedError error(3705, QStringLiteral("ADODB.Connection"),
                          QStringLiteral("Operation is not allowed when the object is open.\r\n"
                                         "VamorResearchLibrary.SimpleADO.OpenConnection\r\n"
                                         "KivoShell.Module1.GetInitialisationData"));
        auto form = report(error, QStringLiteral("KIVO Vavu Menu"), ErrorReporter::rsDetailed, nullptr,
                           QStringLiteral("KivoShell.Module1.Main"), QStringLiteral("KIVO Vavu Menu"));
        // The first trace line shares the row of its heading, the others are set in by three tabs,
        // and a blank line closes the body.
        QCOMPARE(form->reportBody(),
                 QStringLiteral("Automated Error Report\r\n"
                                "\r\n"
                                "Error Information\r\n"
                                "\r\n"
                                "Application:\t\tKIVO Vavu Menu\r\n"
                                "Error Number:\t\t3705\r\n"
                                "Error Description:\tOperation is not allowed when the object is open.\r\n"
                                "Error Trace:\t\tVamorResearchLibrary.SimpleADO.OpenConnection\r\n"
                                "\t\t\tKivoShell.Module1.GetInitialisationData\r\n"
                                "\t\t\tKivoShell.Module1.Main\r\n"
                                "\r\n"));
    }

    void sendEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<MailResult>("result");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QStringList>("boxes"); // icon | title | text of each box shown
        QTest::addColumn<bool>("closed");

        const QString sent = QStringLiteral("info|Send Error Report|The error report has been sent to Vamor Research Limited.");
        const QString draft = QStringLiteral("info|Send Error Report|The error report has been opened in your e-mail "
                                             "program.\n\nPlease send it from there to Vamor Research Limited.");
        const QString cannot = QStringLiteral("warning|Error Reporter|The email cannot be sent!\n\n"
                                              "You must have your e-mail program Installed before emails can be sent");
        const QString noProgram = QStringLiteral("warning|Error Reporter|The email cannot be sent!\n\n"
                                                 "No e-mail program was found on this computer. The details of the "
                                                 "error can be copied from the error report window, which stays "
                                                 "open.");
        const QString notSent = QStringLiteral("warning|Send Error Report|The error report could not be sent.\n\n"
                                               "Please make sure that you are online or have a dialup connection "
                                               "and try again.");
        // An empty reporter address means the default support address; a given one replaces it.
        QTest::newRow("sent to the support address")
            << "" << MailResult::Sent << defaultSupportAddress << QStringList{sent} << true;
        QTest::newRow("sent to the reporter's address")
            << "it@school.example" << MailResult::Sent << "it@school.example" << QStringList{sent} << true;
        // Handing over a draft counts as done: the window closes as after a real send, but the box
        // tells the user that sending is still to do.
        QTest::newRow("opened as a draft, not sent")
            << "" << MailResult::DraftOpened << defaultSupportAddress << QStringList{draft} << true;
        // Two boxes come in a fixed order, first the particular reason and then the general
        // notice. The window stays open so that the details are not lost.
        QTest::newRow("failure keeps the window")
            << "" << MailResult::Failed << defaultSupportAddress << QStringList{cannot, notSent} << false;
        QTest::newRow("no e-mail program keeps the window for copying")
            << "" << MailResult::NoMailProgram << defaultSupportAddress << QStringList{noProgram, notSent} << false;
    }

    void sendEmail()
    {
        QFETCH(QString, address);
        QFETCH(MailResult, result);
        QFETCH(QString, recipient);
        QFETCH(QStringList, boxes);
        QFETCH(bool, closed);

        // Set after init has reset it and before the click, which is when the transport reads it.
        m_sendResult = result;
        TracedError error(76, QStringLiteral("KivoShell"), QStringLiteral("Path not found"));
        auto form = report(error, QStringLiteral("KIVO Vavu Shell"), ErrorReporter::rsDetailed, nullptr,
                           QStringLiteral("KivoShell.frmMenu.HotLabel1_Click"), QStringLiteral("Unknown"), address);
        form->show();
        QTest::mouseClick(form->cmdSendEmail, Qt::LeftButton);

        // Exactly one attempt, also in the rows that fail: there is no silent retry.
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sent[0].to, recipient);
        QCOMPARE(m_sent[0].subject, QStringLiteral("Error Report"));
        QCOMPARE(m_sent[0].body, form->reportBody());
        QVERIFY(m_sent[0].body.contains(QStringLiteral("Error Trace:\t\tKivoShell.frmMenu.HotLabel1_Click\r\n")));

        QStringList shown;
        for (const PromptRecord &r : Prompt::shown()) {
            const QString icon = r.icon == PromptIcon::Information ? QStringLiteral("info")
                : r.icon == PromptIcon::Warning                    ? QStringLiteral("warning")
                                                                   : QStringLiteral("other");
            // Each box becomes one string in the form of the boxes column, so icon, title, text
            // and order are compared in one go.
            shown << icon + u'|' + r.title + u'|' + r.text;
        }
        QCOMPARE(shown, boxes);
        QCOMPARE(form->isVisible(), !closed);
        // Rejected is also the result of a dialog that has not been finished, so it fits the rows
        // where the window is still open.
        QCOMPARE(form->result(), closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Left open, the report's number, description and trace can be selected and copied.
        if (!closed) {
            for (QLabel *detail : {form->lblErrorNumber, form->lblError[0], form->lblError[1]}) {
                // Selecting works only on a label whose text interaction allows it; otherwise
                // selectedText stays empty and the comparison fails.
                detail->setSelection(0, int(detail->text().size()));
                QCOMPARE(detail->selectedText(), detail->text());
            }
        }
    }

    void escapeDoesNotCloseTheReport()
    {
        TracedError error(7, QStringLiteral("KivoShell"), QStringLiteral("Out of memory"));
        auto form = report(error, QStringLiteral("KIVO Vavu Menu"), ErrorReporter::rsDetailed);
        form->show();
        // A QDialog normally closes on Escape, so the window has to hold this back. OK must still
        // close it.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    void showErrorIsModalAndReturnsFalse()
    {
        TracedError error(481, QStringLiteral("KivoShell"), QStringLiteral("Invalid picture"));
        QString seenTitle;
        QStringList seenLines;
        // Queued before ShowError, which blocks until the window closes; the timer fires inside
        // its event loop. The locals captured by reference are still alive then, as this function
        // has not returned.
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<ErrorReportWindow *>(QApplication::activeModalWidget());
            if (!form) { // close whatever report is up, so the test fails instead of hanging
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *other = qobject_cast<ErrorReportWindow *>(w); other && other->isVisible())
                        other->accept();
                return;
            }
            // Title and lines are copied before the click, because the window ends with ShowError
            // and cannot be asked afterwards.
            seenTitle = form->windowTitle();
            for (const QLabel *l : form->lblError)
                seenLines << l->text();
            QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        });
        ErrorReporter reporter;
        QCOMPARE(reporter.ShowError(error, QStringLiteral("Vamor KIVO Vavu Shell"), ErrorReporter::rsDetailed, nullptr,
                                    QStringLiteral("KivoShell.frmPassword.Form_Load")),
                 false);
        QCOMPARE(seenTitle, QStringLiteral("Vamor KIVO Vavu Shell"));
        QCOMPARE(seenLines, QStringList({QStringLiteral("Invalid picture"), QStringLiteral("KivoShell.frmPassword.Form_Load")}));
        // The catching procedure is added to the caller's error here too, just as with
        // prepareReport.
        QCOMPARE(error.description(), QStringLiteral("Invalid picture\r\nKivoShell.frmPassword.Form_Load"));
        // No modal window may be left behind, or it would block input to whatever runs next.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
