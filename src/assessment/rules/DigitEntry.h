#pragma once
// The keyboard entry of the digit span's practice and test screens: which keys type, delete, accept and leave, the
// typed answer of at most nine digits, and whether a key plays the key click.

#include <QString>
#include <Qt>

namespace kivo::assessment {

class DigitEntry
{
public:
    static constexpr int MaxDigits = 9;

    enum class Action { None, Digit, Delete, Accept, Leave };

    // 1 to 9 on either keyboard type a digit (0 types nothing); Delete, Backspace and the keypad's decimal point
    // delete; Enter and Space accept; F4 leaves. `digit` receives the digit typed.
    static Action actionFor(int key, Qt::KeyboardModifiers modifiers, int *digit = nullptr);

    // Adds the digit while fewer than nine are typed. The key click sounds in every case, a refused tenth digit too.
    void Enter_Digit(int digit);
    // Drops the last digit; returns whether there was one (only then does the click sound).
    bool Delete_Last_Digit();

    const QString &typed() const { return m_typed; }
    int digitCount() const { return static_cast<int>(m_typed.size()); }
    void clear() { m_typed.clear(); }

    // Whether the answer was typed in the order heard rather than reversed: only its two ends are compared.
    static bool TypedAsSaid(const QString &typed, const QString &rightAnswer);

private:
    QString m_typed;
};

} // namespace kivo::assessment
