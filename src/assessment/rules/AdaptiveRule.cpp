/*
 * Chooses the next item from right and wrong answers alone, without clock or display. answer()
 * marks the current item, then passes to probeAnswer until the first wrong probe or the last right
 * one, and to mainAnswer from then on. Both finish through moveTo or by setting m_ended, so
 * callers must test ended() before using currentItem().
 */
#include "assessment/rules/AdaptiveRule.h"

#include <algorithm>

namespace kivo::assessment {

AdaptiveParameters AdaptiveParameters::nonVerbal()
{
    AdaptiveParameters p;
    p.ProbeStart = {16, 23, 31, 38, 42};
    p.AllProbesStart = 49;
    p.firstProbe = 1;
    p.probeItems = 5;
    p.firstMainItem = 6;
    p.lastItem = 56;
    p.dropBackEndsBelowFloor = true;
    p.dropBackFloor = 6;
    return p;
}

AdaptiveParameters AdaptiveParameters::verbal()
{
    AdaptiveParameters p;
    p.ProbeStart = {13, 27, 40, 53, 66};
    p.AllProbesStart = 79;
    p.firstProbe = 3;
    p.probeItems = 10;
    p.firstMainItem = 13;
    p.lastItem = 102;
    p.dropBackEndsBelowFloor = false;
    p.dropBackFloor = 13;
    return p;
}

AdaptiveRule::AdaptiveRule(AdaptiveParameters parameters)
    : m_parameters(std::move(parameters))
{
    start();
}

void AdaptiveRule::start()
{
    // One slot more than lastItem, so that item numbers serve directly as indexes.
    m_marks = QVector<QString>(m_parameters.lastItem + 1, NotGiven);
    m_history.clear();
    m_currentItem = m_parameters.firstProbe;
    m_probeCount = 1;
    m_mainAnswers = 0;
    m_runUpCount = 0;
    m_runDownCount = 0;
    m_inProbes = true;
    m_dropBackUsed = false;
    m_ended = false;
}

QString AdaptiveRule::mark(int item) const
{
    return item >= 0 && item < m_marks.size() ? m_marks.at(item) : NotGiven;
}

bool AdaptiveRule::given(int item) const
{
    return mark(item) != NotGiven;
}

int AdaptiveRule::skipGivenForward(int item) const
{
    while (item <= m_parameters.lastItem && given(item))
        ++item;
    return item;
}

// Past the last item the run ends with m_currentItem outside m_marks; answer() then returns early
// and mark() gives NotGiven.
void AdaptiveRule::moveTo(int item)
{
    m_currentItem = item;
    if (item > m_parameters.lastItem)
        m_ended = true;
}

void AdaptiveRule::answer(bool right)
{
    if (m_ended)
        return;
    m_marks[m_currentItem] = right ? Right : Wrong;
    if (m_inProbes)
        probeAnswer(right);
    else
        mainAnswer(right);
}

void AdaptiveRule::probeAnswer(bool right)
{
    const AdaptiveParameters &p = m_parameters;
    if (right) {
        ++m_probeCount;
        if (m_probeCount > p.probeItems) {
            m_inProbes = false;
            moveTo(p.AllProbesStart);
        } else {
            moveTo(m_currentItem + 1);
        }
        return;
    }
    // The probes share the start entries evenly: one each for five probes, a pair each for ten.
    const int perStart = std::max(1, p.probeItems / static_cast<int>(p.ProbeStart.size()));
    // m_probeCount is the number of the probe just answered, from 1. Verbal, fourth probe wrong:
    // (4 - 1) / 2 = 1, so the main test starts at 27. Non-verbal, third wrong: (3 - 1) / 1 = 2, so
    // it starts at 31.
    const int entry = std::min((m_probeCount - 1) / perStart, static_cast<int>(p.ProbeStart.size()) - 1);
    m_inProbes = false;
    moveTo(p.ProbeStart.at(entry));
}

void AdaptiveRule::mainAnswer(bool right)
{
    const AdaptiveParameters &p = m_parameters;
    ++m_mainAnswers;
    m_history.append(right ? 1 : 0);
    int next = m_currentItem;

    if (right) {
        m_runDownCount = 0;
        // Three right from item 16 go 16, 17, 18, then 21.
        if (++m_runUpCount == p.RunUpLength) {
            m_runUpCount = 0;
            next += p.JumpSize;
        } else {
            next += 1;
        }
        moveTo(skipGivenForward(next));
        return;
    }

    // Tested on wrong answers only, and before the drop-back, so ending takes precedence. With the
    // defaults it applies from the tenth main answer and ends the test at two or fewer rights in
    // the last six.
    if (m_history.size() >= p.DiscontinueWindow && m_mainAnswers > p.discontinueAfter) {
        const int rights = static_cast<int>(std::count(m_history.cend() - p.DiscontinueWindow, m_history.cend(), 1));
        if (rights <= p.DiscontinueWindow - p.DiscontinueWrong) {
            m_ended = true;
            return;
        }
    }

    m_runUpCount = 0;
    if (++m_runDownCount == p.RunDownLength && !m_dropBackUsed) {
        m_dropBackUsed = true;
        m_runDownCount = 0;
        // Wrong on 16, 17 and 18 leads to 18 - 9 = 9; climbing back later, skipGivenForward passes
        // over the items already given. Verbal, wrong on 13, 14 and 15: 6 is below the floor of
        // 13, and the first item not given from there is 16.
        next -= p.DropBackSize;
        while (next >= p.dropBackFloor && given(next))
            --next;
        if (next < p.dropBackFloor) {
            if (p.dropBackEndsBelowFloor) {
                m_ended = true;
                return;
            }
            next = skipGivenForward(p.dropBackFloor);
        }
        moveTo(next);
        return;
    }
    moveTo(skipGivenForward(next + 1));
}

} // namespace kivo::assessment
