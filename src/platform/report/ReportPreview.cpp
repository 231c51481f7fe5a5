/*
 * Shows a report page as a picture in a label inside a scroll area. A new page or zoom leads to
 * refresh, which paints the page again at the matching resolution instead of stretching the old
 * picture. Mouse events on the label pass through eventFilter, which turns a drag with the left
 * button into scroll bar movement.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportOutput.h"
#include "platform/report/ReportSurface.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

namespace kivo {

namespace {
constexpr double fullSizeDpi = 96; // 15 twips a pixel
}

ReportPreview::ReportPreview(QWidget *parent)
    : QScrollArea(parent)
    , m_label(new QLabel)
{
    m_label->setObjectName(QStringLiteral("page"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->installEventFilter(this);
    m_label->setCursor(Qt::OpenHandCursor);
    setWidget(m_label);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void ReportPreview::setPage(const ReportSurface *page)
{
    m_page = page;
    refresh();
}

// The scroll area does not size the label by itself, so each refresh does. At 150 % the page is
// painted at 144 dpi, and A4 takes 1191 x 1684 pixels. Without a page the label shrinks to
// nothing.
void ReportPreview::refresh()
{
    if (!m_page) {
        m_label->clear();
        m_label->resize(0, 0);
        return;
    }
    const QImage image = reportImage(*m_page, fullSizeDpi * m_zoom / 100.0);
    m_label->setPixmap(QPixmap::fromImage(image));
    m_label->resize(image.size());
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = percent;
    refresh();
}

QSize ReportPreview::pageSize() const
{
    return m_label->size();
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragFrom = e->globalPosition().toPoint();
            m_label->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Screen coordinates are used because the label moves under the mouse while scrolling,
            // which would distort positions measured within it.
            const QPoint now = e->globalPosition().toPoint();
            const QPoint delta = now - m_dragFrom;
            m_dragFrom = now;
            // Subtracting makes the page follow the hand: 30 pixels to the right lower the scroll
            // value by 30. The scroll bars hold the value within their range.
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            m_label->setCursor(Qt::OpenHandCursor);
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace kivo
