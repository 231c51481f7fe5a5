#include "controls/hotlabel/ClickSequence.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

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
} // namespace

ClickSequence &ClickSequence::instance()
{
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

ClickSequence::Press ClickSequence::of(const QMouseEvent &press, QWidget *receiver)
{
    ClickSequence &s = instance();
    if (!s.isLast(press))
        s.count(press, receiver);
    if (press.type() == QEvent::MouseButtonDblClick)
        s.m_last.continues = true; // the platform's own double click, whatever came before
    return s.m_last;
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
    const bool continues = m_counted && int(press.button()) == m_button && elapsed >= 0
                        && elapsed < hints->mouseDoubleClickInterval() && qAbs(at.x() - m_at.x()) <= distance
                        && qAbs(at.y() - m_at.y()) <= distance;
    m_time = press.timestamp();
    m_at = at;
    m_button = int(press.button());
    m_counted = true;
    if (continues)
        m_last.continues = true;
    else
        m_last = Press{false, under};
}

bool ClickSequence::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        count(*press, widgetUnder(watched, press->position().toPoint()));
    } else if (event->type() == QEvent::MouseButtonDblClick && isLast(*static_cast<QMouseEvent *>(event))) {
        m_last.continues = true;
    }
    return false;
}

} // namespace kivo
