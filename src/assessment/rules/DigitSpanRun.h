#pragma once
// The run of the digit span test without its screen: sixteen items in a fixed order, two of each length from 2 to 9
// digits, a time limit growing with the length, and the stop rule: from item 4 on, the test stops as soon as both
// items of one length have gone wrong (a time-out without the right digits counts as wrong).
// The screen calls presented() when an item's answer window opens, then accept() or timeOut(), and goes on to
// currentItem(), stops (with toned.wav) or ends as the result says.

#include <QString>

#include <array>

namespace kivo::assessment {

class DigitSpanRun
{
public:
    static constexpr int ItemCount = 16;
    static inline const QString NotAttempted = QStringLiteral("not attempted");

    enum class Next { Item, Stop, End };

    // The digits the taker must type for item n (1..16): the spoken digits reversed.
    static QString rightAnswer(int item);
    // Tenths of a second: 10 seconds plus 2 a digit.
    static int limitTenths(int item) { return 10 * (10 + 2 * static_cast<int>(rightAnswer(item).size())); }
    // digits_increase.wav comes before the first item of every new length.
    static bool startsNewLength(int item) { return item >= 3 && item % 2 == 1; }

    DigitSpanRun() { start(); }

    // Item 1 next, the stop rule inactive, every answer "not attempted" and every time 0.
    void start();
    // The current item's answer window opens.
    void presented();
    // An accepted answer (never empty) after `tenths` tenths of a second.
    Next accept(const QString &typed, int tenths);
    // The item's limit was reached with `typed` in the display: the right digits count as accepted.
    Next timeOut(const QString &typed);

    int currentItem() const { return m_currentItem; }
    QString answer(int item) const { return m_answers.at(item); }
    int time(int item) const { return m_times.at(item); }

private:
    Next wrong();
    Next next();

    std::array<QString, ItemCount + 1> m_answers;
    std::array<int, ItemCount + 1> m_times{};
    int m_currentItem = 1;
    int m_errorsLeft = 2;
    bool m_stopRuleActive = false;
};

} // namespace kivo::assessment
