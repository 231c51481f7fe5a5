/*
 * Maps key codes to entry actions and keeps the typed number as a string. The mapping is static
 * and changes no stored digits, so the caller must pass its result on to the adding or deleting
 * method.
 */
#include "assessment/rules/DigitEntry.h"

namespace kivo::assessment {

DigitEntry::Action DigitEntry::actionFor(int key, Qt::KeyboardModifiers modifiers, int *digit)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        if (digit)
            *digit = key - Qt::Key_0;
        return Action::Digit;
    }
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return Action::Delete;
    case Qt::Key_Period:
    case Qt::Key_Comma: // the keypad's decimal point, whichever sign the layout gives it
        return keypad ? Action::Delete : Action::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Action::Accept;
    case Qt::Key_F4:
        return Action::Leave;
    default:
        return Action::None;
    }
}

void DigitEntry::Enter_Digit(int digit)
{
    if (digit >= 1 && digit <= 9 && m_typed.size() < MaxDigits)
        m_typed += QChar(u'0' + digit);
}

bool DigitEntry::Delete_Last_Digit()
{
    if (m_typed.isEmpty())
        return false;
    m_typed.chop(1);
    return true;
}

bool DigitEntry::TypedAsSaid(const QString &typed, const QString &rightAnswer)
{
    if (typed.isEmpty() || rightAnswer.isEmpty())
        return false;
    // If the right answer is 427, the digits were heard as 724. Typing 724 gives true, since 7
    // matches the last digit and 4 the first; the middle digit is not looked at.
    return typed.front() == rightAnswer.back() && typed.back() == rightAnswer.front();
}

} // namespace kivo::assessment
