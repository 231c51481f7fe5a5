#pragma once
// What the program tests do on screen as a user would: click or point at a hot label of the screen on
// show, move the pointer, and let queued screen changes happen.

#include "controls/hotlabel/HotLabel.h"
#include "platform/NamedScreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

struct ScreenTestInput
{
    // Lets queued screen changes and deletions happen.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template<typename T = QWidget>
    static T *screenChild(const char *name)
    {
        QWidget *screen = kivo::NamedScreens::current();
        return screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // Clicks a hot label by its name on the current screen, as the user would.
    static void click(const char *name)
    {
        HotLabel *h = screenChild<HotLabel>(name);
        QVERIFY2(h, name);
        QWidget *caption = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
        QVERIFY(caption);
        QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(2, 2));
        settle();
    }

    // The real pointer comes onto a hot label's caption, as the user's would.
    static void hover(const char *name)
    {
        HotLabel *h = screenChild<HotLabel>(name);
        QVERIFY2(h, name);
        hoverCaption(h);
    }

    static void hoverCaption(HotLabel *h)
    {
        QWidget *caption = h->findChild<QWidget *>(QStringLiteral("lblCaption"));
        QVERIFY(caption && caption->isVisible());
        pointAt(caption, QPoint(2, caption->height() / 2));
    }

    // Moves the real pointer to a point of a shown widget (enter, leave and move events follow).
    // The test screen is smaller than the screens the program is made for: a window that cuts the
    // point off grows to a real screen's size first.
    static void pointAt(QWidget *w, QPoint at)
    {
        QWidget *window = w->window();
        if (!window->rect().contains(w->mapTo(window, at))) {
            window->resize(window->size().expandedTo(QSize(1400, 1000)));
            QCoreApplication::processEvents();
        }
        QTest::mouseMove(w, at);
        QCoreApplication::processEvents();
    }

    // Moves the pointer over a widget with no button down.
    static void moveOver(QWidget *w, QPoint at = QPoint(1, 1))
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
};
