// Loaded into a program with LD_PRELOAD: prints the monotonic times of the first paint of any window
// (FIRSTPAINT) and of the first paint that shows a label's text, once that paint has reached the window
// (FIRSTTEXT), so that a benchmark can compare how soon programs show something a person can read.
// Nothing of the program itself changes.
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

void stamp(const char *what)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "%s %lld\n", what, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (!m_painted) {
            m_painted = true;
            stamp("FIRSTPAINT");
        }
        const auto *label = qobject_cast<const QLabel *>(watched);
        if (label && !label->text().trimmed().isEmpty()) {
            // The label paints into the window's buffer, which is flushed to the screen when the whole
            // window has painted: the stamp waits for the event loop's next turn.
            QMetaObject::invokeMethod(this, [] { stamp("FIRSTTEXT"); }, Qt::QueuedConnection);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    bool m_painted = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
