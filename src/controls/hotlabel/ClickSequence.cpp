/*
 * Sorts mouse presses into click sequences before widgets receive them. An application-wide filter
 * sees a press at its window, compares it with the press before, and holds it back when it
 * continues a sequence on a different button. Widgets then ask continues(), which reads the same
 * shared record and counts the press itself only if the filter has not.
 */
#include "controls/hotlabel/ClickSequence.h"

#include "controls/hotlabel/HotLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include <utility>

namespace kivo {

namespace {
// The widget a press at `at` in `window` lands on, as the window hands it on.
QWidget *widgetUnder(QObject *window, QPoint at)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            QWidget *child = top->childAt(at);
            return child ? child : top;
        }
    }
    return nullptr;
}

// The button a widget belongs to (a hot label or a push button), if any.
QWidget *buttonOf(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<HotLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}
} // namespace

ClickSequence &ClickSequence::instance()
{
    // The application object must exist by now. The filter moves to its thread because Qt does not
    // run event filters across threads.
    static ClickSequence *sequence = [] {
        auto *s = new ClickSequence;
        s->moveToThread(QCoreApplication::instance()->thread());
        QCoreApplication::instance()->installEventFilter(s);
        return s;
    }();
    return *sequence;
}

void ClickSequence::watch()
{
    instance();
}

bool ClickSequence::continues(const QMouseEvent &press)
{
    ClickSequence &s = instance();
    // Counting one press twice would find no time or distance between the two and turn a first
    // press into a continuation.
    if (!s.isLast(press))
        s.count(press, nullptr);
    // The platform's own double click continues a sequence, whatever came before.
    return s.m_continues || press.type() == QEvent::MouseButtonDblClick;
}

bool ClickSequence::isLast(const QMouseEvent &press) const
{
    return m_counted && press.timestamp() == m_time && int(press.button()) == m_button
        && press.globalPosition().toPoint() == m_at;
}

void ClickSequence::count(const QMouseEvent &press, QWidget *under)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    const QPoint at = press.globalPosition().toPoint();
    const qint64 elapsed = qint64(press.timestamp()) - qint64(m_time);
    const int distance = hints->mouseDoubleClickDistance();
    // With an interval of 400 ms, a press 399 ms after the last can continue and one at 400 ms
    // cannot; a distance equal to the limit still counts.
    m_continues = m_counted && int(press.button()) == m_button && elapsed >= 0
               && elapsed < hints->mouseDoubleClickInterval() && qAbs(at.x() - m_at.x()) <= distance
               && qAbs(at.y() - m_at.y()) <= distance;
    m_time = press.timestamp();
    m_at = at;
    m_button = int(press.button());
    m_counted = true;
    if (!m_continues)
        m_beganOn = buttonOf(under);
}

bool ClickSequence::landsElsewhere(QWidget *under) const
{
    QWidget *button = buttonOf(under);
    // A sequence begun off any button has a null m_beganOn, so its further press on a button is
    // held back too.
    return m_continues && button && button != m_beganOn;
}

bool ClickSequence::eventFilter(QObject *watched, QEvent *event)
{
    // The application filter meets the same press again on its way to the widgets; only the
    // window's turn counts.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *press = static_cast<QMouseEvent *>(event);
        QWidget *under = widgetUnder(watched, press->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress)
            count(*press, under);
        else if (isLast(*press))
            m_continues = true; // the platform counts it a double click
        m_swallowing = landsElsewhere(under);
        return m_swallowing;
    }
    case QEvent::MouseButtonRelease:
        return std::exchange(m_swallowing, false);
    default:
        return false;
    }
}

} // namespace kivo
