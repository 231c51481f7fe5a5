#pragma once

#include "platform/Mailer.h"

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QPushButton;

namespace kivo {

// Error report window: number, description and trace of an error, or a short explanation,
// with OK and Send Email. ErrorReporter::ShowError fills, sizes and shows it. It closes only
// through OK, a send or an opened draft.
// What Send Email says when the report was opened as a draft in the desktop's mail program.
inline constexpr char kDraftOpenedText[] = "The error report has been opened in your e-mail program.\n\n"
                                           "Please send it from there to Vamor Research Limited.";

class ErrorReportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ErrorReportWindow(QWidget *parent = nullptr);

    // Mails a report: sent, or opened as a draft for the user to send. A failure, or no mail program, shows its own box.
    MailResult Send(const QString &recipient, const QString &subject, const QString &body);

    // The report mail as the Send Email button builds it from the labels.
    QString reportBody() const;

    // Places `w` at a position given in twips (15 a pixel).
    static void placeTwips(QWidget *w, int left, int top, int width, int height);
    // The width of an auto-sized label in twips.
    static int widthTwips(const QLabel *label);
    // Adds element lblError(index) at the given place, looking like element 0.
    QLabel *addErrorLine(int index, int leftTwips, int topTwips, const QString &text);

    QLabel *Image2;
    QFrame *fraDetailedErrorReport;
    QLabel *lblDetailedCaption;
    QLabel *Label2;
    QLabel *lblErrorNumber;
    QLabel *Label3;
    QList<QLabel *> lblError; // one per line of the description; element 0 exists from the start
    QLabel *Label1;
    QFrame *fraSimpleErrorReport;
    QLabel *lblSimpleCaption;
    QLabel *Label5;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label7;
    QFrame *fraButtonFrame;
    QPushButton *cmdOK;
    QPushButton *cmdSendEmail;
    QLabel *lblApplicationHost;
    QLabel *lblSendErrorAddress;

public slots:
    void cmdOK_Click();
    void cmdSendEmail_Click();

    // No control box: Escape and the window manager's close do not end the report.
    void reject() override;
};

} // namespace kivo
