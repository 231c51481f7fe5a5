/*
 * Asks the user for an answer or a line of text in a modal box, or, in scripted mode, records the
 * box and answers from queues. Both paths settle the title first and then look at the one shared
 * state, so a scripted call returns before any widget is made. A real box gets its parent from
 * dialogParent(), is marked for the input gate and runs in an event loop of its own, while a
 * FocusReturn made before it runs gives the keyboard back as the function leaves.
 */
#include "platform/Prompt.h"

#include "platform/Navigator.h"
#include "platform/NestedLoop.h"
#include "platform/ProgramName.h"
#include "platform/SingleLineTextBox.h"
#include "platform/TaskBar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>

namespace kivo {

namespace {
// Setting the mode changes the flag alone, so entries queued earlier stay; clearShown() empties
// the rest and leaves the flag.
struct PromptState
{
    bool scripted = false;
    QQueue<PromptAnswer> answers;
    // std::nullopt plays a cancelled box, an empty string one accepted with nothing typed.
    QQueue<std::optional<QString>> inputs;
    QList<PromptRecord> shown;
};

PromptState &state()
{
    static PromptState s;
    return s;
}

QString titleOr(const QString &title)
{
    if (!title.isEmpty())
        return title;
    return programTitle();
}

QMessageBox::Icon qtIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Abort: return QMessageBox::Abort;
    case PromptAnswer::Retry: return QMessageBox::Retry;
    case PromptAnswer::Ignore: return QMessageBox::Ignore;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// A box stands over the window the user is at. Until the desktop has told us that the screen on
// show is active (the backdrop or nothing still is), that is the screen: a box over the backdrop
// would give the keyboard back to the backdrop when it closes.
QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    ScreenBase *screen = Navigator::instance().current();
    if ((!active || active == backdrop()) && screen && screen->isVisible() && !screen->hasEnded())
        return screen;
    return active;
}

// When a box closes, the focus goes back to the control that had it, in its window, so that
// typing goes on where it was (a window without a frame is not always activated again).
class FocusReturn
{
public:
    // Must be made before the box runs, while the focus is still on the control behind it; with no
    // control focused, only the window is remembered.
    explicit FocusReturn(QWidget *over)
        : m_control(QApplication::focusWidget()), m_window(m_control ? m_control->window() : over)
    {
    }
    ~FocusReturn()
    {
        if (m_window)
            takeKeyboardBackAfterBox(m_window);
        // A control deleted, hidden or disabled while the box was open gets no focus back.
        if (!m_control || !m_control->isVisible() || !m_control->isEnabled())
            return;
        m_control->window()->activateWindow();
        m_control->setFocus(Qt::OtherFocusReason);
    }

private:
    // Declared before m_window, whose initialiser reads it. Both turn null when their widget is
    // deleted while the box is open.
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window; // the window the box stands over
};

// Lets the user answer a box while the input gate holds the screens behind it.
void markAnswerable(QWidget *dialog)
{
    dialog->setProperty("kivoInputGatePass", true);
}
} // namespace

// The order is also what defaultButton counts in: index 1 of AbortRetryIgnore is Retry. The list
// is never empty, so index 0 can be the fallback.
QList<PromptAnswer> Prompt::answersOf(PromptButtons buttons)
{
    using A = PromptAnswer;
    switch (buttons) {
    case PromptButtons::Ok: return {A::Ok};
    case PromptButtons::OkCancel: return {A::Ok, A::Cancel};
    case PromptButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    case PromptButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case PromptButtons::YesNo: return {A::Yes, A::No};
    case PromptButtons::RetryCancel: return {A::Retry, A::Cancel};
    }
    return {A::Ok};
}

PromptAnswer Prompt::message(const QString &text, PromptButtons buttons, PromptIcon icon, const QString &title,
                             int defaultButton)
{
    const QList<PromptAnswer> answers = answersOf(buttons);
    // An index the box does not have falls back to the first button: 2 with YesNo, which has 0 and
    // 1, becomes 0, Yes.
    if (defaultButton < 0 || defaultButton >= answers.size())
        defaultButton = 0;
    const QString shownTitle = titleOr(title);

    PromptState &s = state();
    if (s.scripted) {
        s.shown.append({QStringLiteral("message"), shownTitle, text, icon, buttons, {}, defaultButton});
        if (!s.answers.isEmpty())
            return s.answers.dequeue();
        return answers.at(defaultButton);
    }

    QMessageBox box(qtIcon(icon), shownTitle, text, QMessageBox::NoButton, dialogParent());
    markAnswerable(&box);
    QList<QAbstractButton *> made;
    // The list made keeps the order of answers, so an index in one serves the other: No clicked in
    // YesNoCancel is 1 in both.
    for (PromptAnswer a : answers)
        made.append(box.addButton(qtButton(a)));
    box.setDefaultButton(qobject_cast<QPushButton *>(made.at(defaultButton)));
    // Escape answers Cancel where there is one, and otherwise does nothing (Yes/No, Abort/Retry/Ignore).
    const int cancel = answers.indexOf(PromptAnswer::Cancel);
    if (cancel >= 0)
        box.setEscapeButton(made.at(cancel));
    else if (answers.size() == 1)
        box.setEscapeButton(made.first());
    // Leaving the function destroys these in reverse: the nested loop first, then the focus goes
    // back, and the box, already closed, goes last.
    const FocusReturn focusReturn(box.parentWidget());
    NestedLoop nested;
    box.exec();
    const int index = made.indexOf(box.clickedButton());
    if (index >= 0)
        return answers.at(index);
    // Closed without a click on one of its buttons, the box counts as cancelled where it offers
    // Cancel, else as its default answer.
    return cancel >= 0 ? PromptAnswer::Cancel : answers.at(defaultButton);
}

namespace {
std::optional<QString> askText(const QString &kind, const QString &text, const QString &title, const QString &def,
                               bool masked)
{
    const QString shownTitle = titleOr(title);
    PromptState &s = state();
    if (s.scripted) {
        // The record holds the text offered, not the entry returned, so a password, which offers
        // none, leaves nothing there.
        s.shown.append({kind, shownTitle, text, PromptIcon::None, PromptButtons::OkCancel, def, 0});
        if (!s.inputs.isEmpty())
            return s.inputs.dequeue();
        return std::nullopt;
    }

    QInputDialog dialog(dialogParent());
    markAnswerable(&dialog);
    dialog.setWindowTitle(shownTitle);
    dialog.setLabelText(text);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(def);
    // QInputDialog has no accessor for its line edit, so it is looked up among the children once
    // the text setup has made it.
    SingleLineTextBox::adopt(dialog.findChild<QLineEdit *>());
    const FocusReturn focusReturn(dialog.parentWidget());
    NestedLoop nested;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
} // namespace

std::optional<QString> Prompt::input(const QString &text, const QString &title, const QString &def)
{
    return askText(QStringLiteral("input"), text, title, def, false);
}

std::optional<QString> Prompt::password(const QString &text, const QString &title)
{
    return askText(QStringLiteral("password"), text, title, {}, true);
}

void Prompt::setScripted(bool on)
{
    state().scripted = on;
}

bool Prompt::isScripted()
{
    return state().scripted;
}

void Prompt::queueAnswer(PromptAnswer answer)
{
    state().answers.enqueue(answer);
}

void Prompt::queueInput(std::optional<QString> entry)
{
    state().inputs.enqueue(std::move(entry));
}

QList<PromptRecord> Prompt::shown()
{
    return state().shown;
}

void Prompt::clearShown()
{
    state().shown.clear();
    state().answers.clear();
    state().inputs.clear();
}

} // namespace kivo
