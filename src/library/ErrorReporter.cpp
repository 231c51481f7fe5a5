/*
 * Turns a TracedError into a filled and sized report window and shows it. ShowError has
 * prepareReport build the window, then either hands it to the display hook or runs it modally, and
 * deletes it afterwards. The description carries the trace: its first line is the message and each
 * further line a trace entry. Positions are reckoned in twips, and the window's size follows from
 * the measured labels.
 */
#include "library/ErrorReporter.h"

#include "library/ApplicationSetting.h"
#include "library/ErrorReportWindow.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace kivo {

namespace {
// The separator that splits a description into message and trace lines.
const QString crlf = QStringLiteral("\r\n");
// The same left edge as element 0 of lblError, so that message and trace line up.
constexpr int lineLeft = 960;     // twips: where the description and trace lines start
constexpr int firstTraceTop = 960;
constexpr int lineStep = 240;

ErrorReporter::DisplayHook &displayHook()
{
    // One hook shared by all reporters, created on first use and empty until setDisplayHook fills
    // it.
    static ErrorReporter::DisplayHook hook;
    return hook;
}

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame's corner is moved, not the client area's, because move() places a window by its
    // frame. Without any screen the window stays where it is.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
} // namespace

// The caller owns the returned window. The error itself is changed when a catching procedure is
// named: preparing the same error twice adds that trace line twice.
ErrorReportWindow *ErrorReporter::prepareReport(TracedError &error, const QString &caption, int reportStyle,
                                             const ApplicationSetting *setting,
                                             const QString &catchingProcedureName,
                                             const QString &applicationHost) const
{
    // Held by a unique_ptr until the end, so an exception on the way does not leak the window.
    auto form = std::make_unique<ErrorReportWindow>();
    form->lblSendErrorAddress->setText(m_sendErrorAddress);
    // With a settings holder the host stays empty; the holder serves no other purpose here.
    if (!setting)
        form->lblApplicationHost->setText(applicationHost);

    form->setWindowTitle(caption);
    form->lblSimpleCaption->setText(QStringLiteral("An error has occured in ") + caption);
    form->lblSimpleCaption->adjustSize();
    if (caption.isEmpty())
        form->setWindowTitle(QStringLiteral("Error"));

    form->lblDetailedCaption->setText(QStringLiteral("An error has occurred in ") + error.source());
    form->lblDetailedCaption->adjustSize();
    form->lblErrorNumber->setText(QString::number(error.number()));
    form->lblErrorNumber->adjustSize();

    int widest = ErrorReportWindow::widthTwips(form->lblDetailedCaption);
    // Must come before the description is split below, or the last trace line would be missing
    // from the window and the mail.
    if (!catchingProcedureName.isEmpty())
        error.appendTrace(catchingProcedureName);

    // Splitting yields at least one element even for an empty description, so lines.at(0) exists.
    const QStringList lines = error.description().split(crlf);
    form->lblError[0]->setText(lines.at(0));
    form->lblError[0]->adjustSize();
    // The label starts 960 twips into the panel, so its right edge is its width plus that offset;
    // the caption starts at 0 and needs none.
    widest = std::max(widest, ErrorReportWindow::widthTwips(form->lblError[0]) + lineLeft);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QLabel *line = form->addErrorLine(int(i), lineLeft, firstTraceTop + int(i - 1) * lineStep, lines.at(i));
        widest = std::max(widest, ErrorReportWindow::widthTwips(line) + lineLeft);
    }

    int width = 0;
    int height = 0;
    switch (reportStyle) {
    case rsDetailed: {
        form->fraDetailedErrorReport->show();
        form->fraSimpleErrorReport->hide();
        // Without trace lines the last element is the message itself, at 600 twips.
        const int lastTop = pixelsToTwips(form->lblError.last()->y());
        const int panelWidth = widest;
        const int panelHeight = lastTop + lineStep;
        form->fraDetailedErrorReport->resize(twipsSize(panelWidth, panelHeight));
        const QPoint panelAt = form->fraDetailedErrorReport->pos();
        width = panelWidth + pixelsToTwips(panelAt.x()) + 240;
        // With two trace lines the last top is 1200, the panel 1440 high and the window 1440 + 120
        // + 960 = 2520. The 960 leaves room for the buttons.
        height = panelHeight + pixelsToTwips(panelAt.y()) + 960;
        break;
    }
    case rsSimple: {
        form->fraSimpleErrorReport->show();
        form->fraDetailedErrorReport->hide();
        // Read from the panel instead of a constant, because the window's constructor may have
        // made it taller for wrapped text.
        const QRect panel = form->fraSimpleErrorReport->geometry();
        width = pixelsToTwips(panel.width()) + 960;
        height = pixelsToTwips(panel.height()) + pixelsToTwips(panel.y()) + 960;
        break;
    }
    default:
        // Another style changes neither the panels nor the window's size.
        width = pixelsToTwips(form->width());
        height = pixelsToTwips(form->height());
        break;
    }
    if (reportStyle == rsDetailed || reportStyle == rsSimple)
        form->setFixedSize(twipsSize(width, height));

    const QSize buttons = form->fraButtonFrame->size();
    // Keeps the buttons 240 twips from the right edge and 480 from the bottom. In a window 2520
    // high, the 375 high frame gets the top 2520 - 855 = 1665.
    form->fraButtonFrame->move(twipsPoint(width - (pixelsToTwips(buttons.width()) + 240),
                                          height - (pixelsToTwips(buttons.height()) + 480)));
    return form.release();
}

bool ErrorReporter::ShowError(TracedError &argErrError, const QString &argStrCaption, int argIntReportStyle,
                              const ApplicationSetting *argObjApplicationSetting,
                              const QString &argStrCatchingProcedureName, const QString &argStrApplicationHost)
{
    // Deletes the window on return, after the modal run as well as after the hook.
    std::unique_ptr<ErrorReportWindow> form(prepareReport(argErrError, argStrCaption, argIntReportStyle,
                                                       argObjApplicationSetting, argStrCatchingProcedureName,
                                                       argStrApplicationHost));
    QApplication::beep();
    if (const auto &hook = displayHook()) {
        hook(*form);
        return false;
    }
    centreOnScreen(*form);
    form->exec();
    return false;
}

// Applies to reports shown from now on and stays in force until it is replaced.
void ErrorReporter::setDisplayHook(DisplayHook hook)
{
    displayHook() = std::move(hook);
}

} // namespace kivo
