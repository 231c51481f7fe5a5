#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace kivo {

// The presses of the whole program counted into click sequences as the platform counts a double
// click: a press of the same button within the double-click interval and distance of the press
// before it continues that press's sequence (the second press of a double click, the third of a
// triple click); any other press begins a new one.
//
// A click sequence acts once, on the button it began on: a further press that lands on another
// button (a hot label or a push button that came under the pointer after the first press, such as
// the next screen's or a box's) reaches nothing, nor does its release. Every press that reaches one
// of the program's windows is counted and sorted there, before any widget sees it.
class ClickSequence : public QObject
{
    Q_OBJECT

public:
    // Starts watching the program's windows (the first hot label does).
    static void watch();
    // Whether `press` (a press or double-click press) continues a click sequence; a press that
    // reached the widget without passing a window is counted here.
    static bool continues(const QMouseEvent &press);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClickSequence() = default;
    static ClickSequence &instance();
    void count(const QMouseEvent &press, QWidget *under);
    bool isLast(const QMouseEvent &press) const;
    bool landsElsewhere(QWidget *under) const;

    quint64 m_time = 0; // the last press's timestamp, in milliseconds
    QPoint m_at;        // and its place on the screen
    int m_button = 0;
    bool m_counted = false;
    bool m_continues = false;    // the last press continues a sequence
    QPointer<QWidget> m_beganOn; // the button under the sequence's first press; null when none
    bool m_swallowing = false;   // the press now down reaches nothing
};

} // namespace kivo
