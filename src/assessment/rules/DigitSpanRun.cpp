/*
 * Takes the taker through a fixed table of answers, one item at a time. Accepted answers and
 * time-outs are compared with that table, noted under the item's number, and passed to wrong() or
 * next(), which choose between another item, a stop and the end. presented() has to come before
 * each item's result, because it refills the error count and switches on the stop rule.
 */
#include "assessment/rules/DigitSpanRun.h"

namespace kivo::assessment {

QString DigitSpanRun::rightAnswer(int item)
{
    static const std::array<const char *, ItemCount> answers = {
        "85",     "39",      "427",     "186",      "2971",     "3845",      "18562",     "27493",
        "591647", "249138",  "2793481", "7846152",  "26158349", "56794183",  "924518637", "368127495"};
    return item >= 1 && item <= ItemCount ? QString::fromLatin1(answers.at(item - 1)) : QString();
}

void DigitSpanRun::start()
{
    m_answers.fill(NotAttempted);
    m_answers[0].clear();
    m_times.fill(0);
    m_currentItem = 1;
    m_errorsLeft = 2;
    m_stopRuleActive = false;
}

void DigitSpanRun::presented()
{
    if (m_currentItem % 2 == 1)
        m_errorsLeft = 2;
    if (m_currentItem == 4)
        m_stopRuleActive = true;
}

DigitSpanRun::Next DigitSpanRun::accept(const QString &typed, int tenths)
{
    m_times[m_currentItem] = tenths;
    m_answers[m_currentItem] = typed;
    if (typed != rightAnswer(m_currentItem))
        return wrong();
    return next();
}

DigitSpanRun::Next DigitSpanRun::timeOut(const QString &typed)
{
    const int limit = limitTenths(m_currentItem);
    if (typed == rightAnswer(m_currentItem))
        return accept(typed, limit);
    // The typed digits are not kept here: the answer stays "not attempted" and the time is the
    // full limit.
    m_times[m_currentItem] = limit;
    return wrong();
}

DigitSpanRun::Next DigitSpanRun::wrong()
{
    // Missing items 1 and 2 brings the count to 0 while the rule is still inactive, so the run
    // goes on; missing 3 and 4 stops it.
    if (--m_errorsLeft == 0 && m_stopRuleActive)
        return Next::Stop;
    return next();
}

DigitSpanRun::Next DigitSpanRun::next()
{
    ++m_currentItem;
    return m_currentItem > ItemCount ? Next::End : Next::Item;
}

} // namespace kivo::assessment
