/*
 * Lets the user choose a printer on one shared QPrinter and centres the dialog that appears. The
 * call that shows the dialog returns no window to move, so an application-wide event filter waits
 * for the first QDialog to show, moves it and then removes itself.
 */
#include "admin/reports/PrintDialogLibrary.h"

#include "platform/CenterObject.h"
#include "platform/PrintDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

namespace {

// Moves the first dialog that shows to the middle of its owner or of the display, then lets go.
class CentreFirstDialog : public QObject
{
public:
    CentreFirstDialog(QWidget *owner, bool overOwner)
        : m_owner(owner)
        , m_overOwner(overOwner)
    {
        qApp->installEventFilter(this);
    }
    ~CentreFirstDialog() override { release(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (m_active && dialog && event->type() == QEvent::Show) {
            centre(dialog);
            release();
        }
        // The filter just watches: false lets the show event go on to the dialog.
        return false;
    }

private:
    void centre(QDialog *dialog) const
    {
        const QSize size = dialog->frameGeometry().size();
        QRect area;
        if (m_overOwner && m_owner)
            area = m_owner->frameGeometry();
        else if (QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
            area = screen->geometry();
        else
            return;
        // The offset is worked out from sizes alone, so the area's own corner is added; a display
        // whose origin is not 0,0 needs this.
        dialog->move(area.topLeft() + kivo::centeredTopLeft(area.size(), size));
    }

    void release()
    {
        if (m_active)
            qApp->removeEventFilter(this);
        m_active = false;
    }

    QWidget *m_owner;
    bool m_overOwner;
    bool m_active = true;
};

} // namespace

QPrinter &reportPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

int Show_Print_Dialog(QWidget *owner, int mode)
{
    // Must exist before the dialog opens, or the show event is missed. Its destructor removes the
    // filter if no dialog appeared.
    CentreFirstDialog centring(owner, mode == -1);
    return kivo::PrintDialogs::choosePrinter(reportPrinter(), owner) ? 1 : 0;
}
