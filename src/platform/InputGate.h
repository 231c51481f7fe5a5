#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

namespace kivo {

// While held (a wait, or a sound played to its end), mouse input (and keyboard input unless the
// hold lets it through) to the program's windows is dropped: not queued, so nothing lands on the
// next item once the hold ends. Holds nest; the gate opens when the last one is released.
// Repaints go on. Timers go on too, but a screen's ScreenTimer runs no handler while held.
//
// A window may name the keys it takes while it speaks (the digit span's digits): those are kept
// in the order pressed and handed to the widget they were meant for once the last hold has ended
// and the program is back in its event loop; a window that has been hidden or ended meanwhile
// gets nothing. Every other key is dropped.
//
// A window whose top-level widget has the property "kivoInputGatePass" set (the message boxes)
// is never gated, so a box shown during a hold can still be answered.
class InputGate : public QObject
{
    Q_OBJECT

public:
    using KeyFilter = std::function<bool(const QKeyEvent &)>;

    static void hold(bool keyboardToo = true);
    static void release();
    static bool isHeld();
    static bool isKeyboardHeld();

    // Keys of `window` (a top-level widget) that `keep` accepts are kept during holds; an empty
    // filter drops them all again.
    static void keepKeysDuringHolds(QWidget *window, KeyFilter keep);
    // Keys kept and not yet handed on.
    static int keptKeyCount();

    // Emits holdsEnded() each time the last hold is released.
    static InputGate *notifier();

signals:
    void holdsEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct KeptKey
    {
        QPointer<QWidget> target;
        std::shared_ptr<QKeyEvent> event;
    };
    struct KeepRule
    {
        QPointer<QWidget> window;
        KeyFilter keep;
    };

    InputGate() = default;
    static InputGate &instance();
    const KeepRule *ruleFor(QWidget *window) const;
    bool keep(QObject *watched, QKeyEvent *event);
    void deliverKept();

    int m_holds = 0;
    int m_keyboardHolds = 0;
    QList<bool> m_stack; // keyboardToo of each active hold, so release() undoes the latest one
    QList<KeepRule> m_rules;
    QList<KeptKey> m_kept;
    bool m_delivering = false;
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
