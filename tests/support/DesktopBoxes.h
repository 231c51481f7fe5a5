#pragma once
// Answers a program's real boxes on a desktop as a user would: each answer waits until its box is on
// show and the window manager has given it the keyboard, then types into it or clicks it. For tests
// that run on a real X server with a window manager (run_x_test.sh).

#include "XTestInput.h"
#include "XWindowState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>
#include <QTest>
#include <QTimer>

#include <functional>

class DesktopBoxes : public QObject
{
public:
    using Answer = std::function<void(QWidget *box)>;

    // How long a window manager on a machine busy with other tests may take to give a window the
    // keyboard, in milliseconds.
    static constexpr int kDesktopWait = 10000;

    DesktopBoxes()
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &DesktopBoxes::poll);
        m_timer.start();
    }

    // The next box to answer, by its title.
    void answer(const QString &title, Answer answer) { m_answers.enqueue({title, std::move(answer)}); }

    bool allAnswered() const { return m_answers.isEmpty(); }
    // "title: text" of each box answered, the text of a message box only.
    QStringList seen() const { return m_seen; }

    // Clicks the box's button that reads `caption` ("&No" reads "No").
    static Answer click(const QString &caption)
    {
        return [caption](QWidget *box) {
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
                if (b->text().remove(QLatin1Char('&')) == caption) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
            QFAIL(qPrintable(QStringLiteral("no button ") + caption));
        };
    }

    // Clicks a control of the box by its name (a hot label on its caption, as the user would).
    static Answer clickNamed(const QString &name)
    {
        return [name](QWidget *box) {
            QWidget *control = box->findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            if (QWidget *caption = control->findChild<QWidget *>(QStringLiteral("lblCaption")))
                control = caption;
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));
        };
    }

    // Types into the box's entry box, then clicks its control `then`.
    static Answer type(const QString &text, const QString &then)
    {
        return [text, then](QWidget *box) {
            QLineEdit *entry = box->findChild<QLineEdit *>();
            QVERIFY(entry);
            QTest::keyClicks(entry, text);
            clickNamed(then)(box);
        };
    }

    // Which window has the keyboard and which of the program's windows is on top, by their names,
    // as the window manager tells the desktop: "keyboard Form2, on top Form2". The desktop's own
    // windows (a panel) may stand above the program's.
    static QString desktop()
    {
        const auto program = [](xcb_window_t id) -> QWidget * {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (id && xcb_window_t(w->internalWinId()) == id)
                    return w;
            }
            return nullptr;
        };
        const xcb_window_t active = xwindow::activeWindow();
        QString top = QStringLiteral("none");
        for (xcb_window_t id : xwindow::stacking()) {
            if (QWidget *w = program(id))
                top = w->objectName();
        }
        const QString keyboard = program(active) ? program(active)->objectName()
                               : active          ? QStringLiteral("another window")
                                                 : QStringLiteral("none");
        return QStringLiteral("keyboard ") + keyboard + QStringLiteral(", on top ") + top;
    }

    // Types a key on the keyboard (Shift, which no screen acts on) and names the program's window
    // that it reached, "nothing" when none did.
    static QString typedKeyReaches()
    {
        struct Catcher : QObject
        {
            QString window;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (event->type() == QEvent::KeyPress && widget && window.isEmpty())
                    window = widget->window()->objectName();
                return false;
            }
        } catcher;
        qApp->installEventFilter(&catcher);
        xinput::typeKey(0xffe1); // XK_Shift_L
        QDeadlineTimer deadline(2000);
        while (catcher.window.isEmpty() && !deadline.hasExpired())
            QTest::qWait(20);
        qApp->removeEventFilter(&catcher);
        return catcher.window.isEmpty() ? QStringLiteral("nothing") : catcher.window;
    }

private:
    struct Expected
    {
        QString title;
        Answer answer;
    };

    void poll()
    {
        if (m_answers.isEmpty() || m_busy)
            return;
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->windowTitle() != m_answers.head().title || !xwindow::isManaged(box)
            || xwindow::activeWindow() != xcb_window_t(box->winId()))
            return;
        const Expected next = m_answers.dequeue();
        auto *message = qobject_cast<QMessageBox *>(box);
        m_seen << next.title + QStringLiteral(": ") + (message ? message->text() : QString());
        m_busy = true; // an answer may open the next box, whose loop runs inside this call
        QTimer::singleShot(0, box, [this, box, answer = next.answer] {
            m_busy = false;
            answer(box);
        });
    }

    QTimer m_timer;
    QQueue<Expected> m_answers;
    QStringList m_seen;
    bool m_busy = false;
};
