#pragma once

#include <QObject>

namespace kivo {

// While held, mouse input (and keyboard input unless the hold lets it through) to the program's
// windows is dropped: not queued, so nothing lands on the next item once the hold ends.
// Holds nest; the gate opens when the last one is released. Repaints and timers go on: a screen's
// timer handler that must not run during a hold checks isHeld() first.
// A window whose top-level widget has the property "kivoInputGatePass" set (the message boxes)
// is never gated, so a box shown during a hold can still be answered.
class InputGate : public QObject
{
    Q_OBJECT

public:
    static void hold(bool keyboardToo = true);
    static void release();
    static bool isHeld();
    static bool isKeyboardHeld();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputGate() = default;
    static InputGate &instance();
    int m_holds = 0;
    int m_keyboardHolds = 0;
    QList<bool> m_stack; // keyboardToo of each active hold, so release() undoes the latest one
};

// Holds the gate for its lifetime.
class InputHold
{
public:
    explicit InputHold(bool keyboardToo = true);
    ~InputHold();
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;
};

} // namespace kivo
