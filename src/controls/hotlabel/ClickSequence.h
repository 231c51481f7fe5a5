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
// triple click); any other press begins a new one. Each sequence remembers the widget under its
// first press.
//
// Every press that reaches one of the program's windows is counted there, before any widget sees
// it, whichever widget takes it or none.
class ClickSequence : public QObject
{
    Q_OBJECT

public:
    struct Press
    {
        bool continues = false;    // the press belongs to a sequence begun by an earlier press
        QPointer<QWidget> beganOn; // the widget under the sequence's first press; null once it has gone
    };

    // Starts counting at the program's windows (the first hot label does).
    static void watch();
    // What `press` (a press or double-click press that `receiver` takes) is; a press that reached
    // the widget without passing a window is counted here.
    static Press of(const QMouseEvent &press, QWidget *receiver);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClickSequence() = default;
    static ClickSequence &instance();
    void count(const QMouseEvent &press, QWidget *under);
    bool isLast(const QMouseEvent &press) const;

    quint64 m_time = 0; // the last press's timestamp, in milliseconds
    QPoint m_at;        // and its place on the screen
    int m_button = 0;
    bool m_counted = false;
    Press m_last;
};

} // namespace kivo
