/*
 * Builds the error report dialog and mails its contents. The constructor lays out a detailed and a
 * simple panel at the same place, and the code that fills the window decides which one shows. The
 * labels are also the data store: reportBody reads the mail text back from them, including the
 * lines added by addErrorLine. The Send Email button picks a recipient, passes that text to Send
 * and closes the window when a mail was sent or a draft opened.
 */
#include "library/ErrorReportWindow.h"

#include "library/ErrorReportMail.h"
#include "platform/Fonts.h"
#include "platform/Mailer.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kivo {

namespace {
constexpr quint32 dataLabelColour = 0x00FFC0FF;

// A red disc with a white cross, 32 x 32 pixels.
QPixmap errorPicture()
{
    QPixmap picture(32, 32);
    // A new pixmap has undefined contents, so the corners outside the disc must be cleared first.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 0, 0), 1));
    p.setBrush(QColor(255, 0, 0));
    // The one-pixel outline is centred on the ellipse's edge, so it reaches from 1 to 31 and stays
    // inside the 32-pixel picture.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
    return picture;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Error texts can contain angle brackets or tags; plain text shows them as they are instead of
    // letting QLabel interpret them as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The label starts without text, so the size found here is provisional. No layout manages it:
// whoever sets the text must call adjustSize again, or the text is cut off and widthTwips reports
// the old width.
QLabel *autoSized(QWidget *parent, const char *name, int left, int top)
{
    QLabel *l = label(parent, name);
    // The report's details can be copied, to be sent by other means when no mail program is set up.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ErrorReportWindow::placeTwips(l, left, top, 0, 0);
    l->adjustSize();
    return l;
}

void blackText(QLabel *l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QLabel *dataLabel(QWidget *parent, const char *name, int left, int top)
{
    QLabel *l = label(parent, name);
    ErrorReportWindow::placeTwips(l, left, top, 1215, 255);
    // A child widget does not paint its own background by default; without this the palette's
    // Window colour would not show.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, oleColor(dataLabelColour));
    l->setPalette(pal);
    return l;
}
} // namespace

// The position counts from the parent's top left corner, so labels inside a panel move along with
// it. At 15 twips a pixel, a left of 720 becomes 48 pixels.
void ErrorReportWindow::placeTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

int ErrorReportWindow::widthTwips(const QLabel *label)
{
    return pixelsToTwips(label->width());
}

ErrorReportWindow::ErrorReportWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmErrorReport"));
    keepOffTaskBar(this);
    // ErrorReporter holds the window in a unique_ptr. If closing also deleted it, it would be
    // destroyed twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The font is set before the children exist, because they inherit it and the size measurements
    // below depend on it.
    setFont(windowsFont(QStringLiteral("Microsoft Sans Serif"), 8.25));
    // A starting size of 441 by 384 pixels; prepareReport replaces it for the simple and detailed
    // styles.
    setFixedSize(twipsSize(6615, 5760));

    Image2 = label(this, "Image2");
    // 480 twips are 32 pixels, the size of the picture, so it fits without scaling or clipping.
    placeTwips(Image2, 120, 120, 480, 480);
    Image2->setPixmap(errorPicture());

    fraDetailedErrorReport = panel(this, "fraDetailedErrorReport");
    placeTwips(fraDetailedErrorReport, 720, 120, 4695, 1455);
    lblDetailedCaption = autoSized(fraDetailedErrorReport, "lblDetailedCaption", 0, 0);
    Label2 = label(fraDetailedErrorReport, "Label2", QStringLiteral("Number:"));
    placeTwips(Label2, 0, 360, 855, 255);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblErrorNumber = autoSized(fraDetailedErrorReport, "lblErrorNumber", 960, 360);
    blackText(lblErrorNumber);
    Label3 = label(fraDetailedErrorReport, "Label3", QStringLiteral("Description:"));
    placeTwips(Label3, 0, 600, 855, 255);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblError << autoSized(fraDetailedErrorReport, "lblError", 960, 600);
    // The labels of the description and trace lines share one object name; the Index property
    // tells them apart.
    lblError[0]->setProperty("Index", 0);
    blackText(lblError[0]);
    Label1 = label(fraDetailedErrorReport, "Label1", QStringLiteral("Trace:"));
    // The heading has the same top, 960, as the first trace line that prepareReport adds beside
    // it.
    placeTwips(Label1, 0, 960, 855, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    fraSimpleErrorReport = panel(this, "fraSimpleErrorReport");
    // Same corner as the detailed panel: the two overlap until one of them is hidden.
    placeTwips(fraSimpleErrorReport, 720, 120, 5775, 1455);
    lblSimpleCaption = autoSized(fraSimpleErrorReport, "lblSimpleCaption", 0, 0);
    // The explanations take the panel's width (their design width is 4695): the substitute
    // font is wider than the one the window was drawn for, and would cut them short.
    const int simpleWidth = 5775;
    Label5 = label(fraSimpleErrorReport, "Label5",
                   QStringLiteral("Please contact Vamor Research for technical assistance."));
    placeTwips(Label5, 0, 360, simpleWidth, 315);
    Label4 = label(fraSimpleErrorReport, "Label4",
                   QStringLiteral("Click OK to close the error report and continue if possible."));
    placeTwips(Label4, 0, 720, simpleWidth, 255);
    Label6 = label(fraSimpleErrorReport, "Label6",
                   QStringLiteral("Click Details to view information about the error that has occurred."));
    placeTwips(Label6, 0, 960, simpleWidth, 315);
    Label7 = label(fraSimpleErrorReport, "Label7",
                   QStringLiteral("Click Send Email to send details of the error to Vamor Research technical support."));
    placeTwips(Label7, 0, 1200, 5775, 435);
    // Wrapping has to be on before the height is measured below, otherwise the text is measured as
    // a single line.
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Where the wrapped text needs more room than designed, the label and the panel grow so
    // that no line is cut off; the window's height follows the panel.
    const int label7Height = std::max(435, pixelsToTwips(Label7->heightForWidth(Label7->width())));
    placeTwips(Label7, 0, 1200, 5775, label7Height);
    placeTwips(fraSimpleErrorReport, 720, 120, 5775, std::max(1455, 1200 + label7Height));

    fraButtonFrame = panel(this, "fraButtonFrame");
    // A provisional place; prepareReport moves the frame to the bottom right once the window's
    // final size is known.
    placeTwips(fraButtonFrame, 3000, 1680, 2295, 375);
    cmdOK = new QPushButton(QStringLiteral("OK"), fraButtonFrame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 0, 0, 1095, 375);
    // Enter presses OK as soon as the window opens.
    cmdOK->setDefault(true);
    cmdSendEmail = new QPushButton(QStringLiteral("Send Email"), fraButtonFrame);
    cmdSendEmail->setObjectName(QStringLiteral("cmdSendEmail"));
    placeTwips(cmdSendEmail, 1200, 0, 1095, 375);
    setTabOrder(cmdOK, cmdSendEmail);

    lblApplicationHost = dataLabel(this, "lblApplicationHost", 2760, 3720);
    lblSendErrorAddress = dataLabel(this, "lblSendErrorAddress", 2760, 4080);
    // They only carry the mail's data: shown, they would cover a long trace.
    lblApplicationHost->hide();
    lblSendErrorAddress->hide();

    connect(cmdOK, &QPushButton::clicked, this, &ErrorReportWindow::cmdOK_Click);
    connect(cmdSendEmail, &QPushButton::clicked, this, &ErrorReportWindow::cmdSendEmail_Click);
}

// Element 0 serves as the model for font and palette, so changes to its look must come before
// lines are added. The panel is not enlarged here; prepareReport does that after the last line.
QLabel *ErrorReportWindow::addErrorLine(int index, int leftTwips, int topTwips, const QString &text)
{
    QLabel *l = autoSized(fraDetailedErrorReport, "lblError", leftTwips, topTwips);
    l->setProperty("Index", index);
    l->setFont(lblError[0]->font());
    l->setPalette(lblError[0]->palette());
    l->setText(text);
    // Measured again, now with the final font and text, because the caller reads the width to size
    // the window.
    l->adjustSize();
    // A child created after its parent was shown stays hidden until it is made visible.
    l->setVisible(true);
    // Fills the list up to the index, so that index 3 on a list of one leaves elements 1 and 2
    // null. reportBody reads each element without a null test, so lines must be added without
    // gaps, as prepareReport does with 1, 2, 3.
    while (lblError.size() <= index)
        lblError << nullptr;
    lblError[index] = l;
    return l;
}

// Element 0 is the description and the rest is the trace: labels "Disk full", "A" and "B" give the
// description "Disk full" and the trace lines "A" and "B". What the user sees is therefore what
// gets mailed.
QString ErrorReportWindow::reportBody() const
{
    QStringList trace;
    for (qsizetype i = 1; i < lblError.size(); ++i)
        trace << lblError[i]->text();
    return errorReportBody(lblApplicationHost->text(), lblErrorNumber->text(), lblError[0]->text(), trace);
}

// Tells the user about the two unsuccessful results itself; a sent mail or an opened draft passes
// without a box, and the caller reports it. The result is returned so that the caller can decide
// whether to close the window.
MailResult ErrorReportWindow::Send(const QString &recipient, const QString &subject, const QString &body)
{
    QString error;
    const MailResult result = Mailer::send(recipient, subject, body, &error);
    if (result == MailResult::Failed)
        Prompt::message(QStringLiteral("The email cannot be sent!\n\n"
                                       "You must have your e-mail program Installed before emails can be sent"),
                        PromptButtons::Ok, PromptIcon::Warning, QStringLiteral("Error Reporter"));
    else if (result == MailResult::NoMailProgram)
        Prompt::message(QStringLiteral("The email cannot be sent!\n\n"
                                       "No e-mail program was found on this computer. The details of the error "
                                       "can be copied from the error report window, which stays open."),
                        PromptButtons::Ok, PromptIcon::Warning, QStringLiteral("Error Reporter"));
    return result;
}

void ErrorReportWindow::cmdOK_Click()
{
    accept();
}

void ErrorReportWindow::cmdSendEmail_Click()
{
    // An address set on the reporter wins; the support address is looked up only when the label is
    // empty.
    const QString recipient = lblSendErrorAddress->text().isEmpty() ? supportAddress() : lblSendErrorAddress->text();
    switch (Send(recipient, errorReportSubject, reportBody())) {
    case MailResult::Sent:
        Prompt::message(QStringLiteral("The error report has been sent to Vamor Research Limited."),
                        PromptButtons::Ok, PromptIcon::Information, QStringLiteral("Send Error Report"));
        accept();
        break;
    case MailResult::DraftOpened:
        Prompt::message(QString::fromLatin1(kDraftOpenedText), PromptButtons::Ok, PromptIcon::Information,
                        QStringLiteral("Send Error Report"));
        // An opened draft counts as done: from here on the mail is in the user's hands, so the
        // window closes as it does after a send.
        accept();
        break;
    case MailResult::NoMailProgram:
    case MailResult::Failed:
        Prompt::message(QStringLiteral("The error report could not be sent.\n\n"
                                       "Please make sure that you are online or have a dialup connection and try again."),
                        PromptButtons::Ok, PromptIcon::Warning, QStringLiteral("Send Error Report"));
        // The window stays open, so the user can try again or copy the details from the labels.
        break;
    }
}

// QDialog sends both Escape and a close event here. As the window is still visible afterwards, the
// close event is ignored, which leaves accept as the way out.
void ErrorReportWindow::reject()
{
}

} // namespace kivo
