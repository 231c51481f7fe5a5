#pragma once
// The adaptive rule both reasoning tests run: probe items in order find a starting point, then the main test climbs
// one item after a wrong answer, jumps after a run of right answers, drops back once after a run of wrong answers,
// never gives an item twice, and ends past the last item or when too many of the recent answers are wrong.
// The screens own the clock and the pictures; they tell the rule whether each answer was right and show
// currentItem() next, until ended().

#include <QString>
#include <QVector>

namespace kivo::assessment {

struct AdaptiveParameters {
    int RunUpLength = 3;       // right answers in a row that trigger a jump
    int JumpSize = 3;          // items moved forward by a jump
    int RunDownLength = 3;     // wrong answers in a row that trigger the drop-back
    int DropBackSize = 9;      // items moved back by the drop-back
    int DiscontinueWrong = 4;  // wrong answers among the last DiscontinueWindow that end the test...
    int DiscontinueWindow = 6;
    int discontinueAfter = 9;  // ...once more than this many main answers have been given
    QVector<int> ProbeStart;   // main-test start by the first wrong probe; probes share entries evenly
    int AllProbesStart = 0;    // main-test start when every probe is right
    int firstProbe = 1;
    int probeItems = 5;
    int firstMainItem = 6;
    int lastItem = 56;
    // A drop-back below firstMainItem ends the non-verbal test; the verbal test clamps it to its first start item.
    bool dropBackEndsBelowFloor = true;
    int dropBackFloor = 6;

    static AdaptiveParameters nonVerbal();
    static AdaptiveParameters verbal();
};

class AdaptiveRule
{
public:
    static inline const QString NotGiven = QStringLiteral("---");
    static inline const QString Right = QStringLiteral("P");
    static inline const QString Wrong = QStringLiteral("F");

    explicit AdaptiveRule(AdaptiveParameters parameters);

    // Every value of the run is set afresh: the first probe is current, no item given, no runs carried over.
    void start();

    // Marks the current item and moves to the next one or ends the test.
    void answer(bool right);

    int currentItem() const { return m_currentItem; }
    bool inProbes() const { return m_inProbes; }
    bool ended() const { return m_ended; }
    int mainAnswers() const { return m_mainAnswers; }
    bool dropBackUsed() const { return m_dropBackUsed; }
    // "P", "F" or "---" for items 1..lastItem.
    QString mark(int item) const;
    const AdaptiveParameters &parameters() const { return m_parameters; }

private:
    void probeAnswer(bool right);
    void mainAnswer(bool right);
    bool given(int item) const;
    int skipGivenForward(int item) const;
    void moveTo(int item);

    AdaptiveParameters m_parameters;
    QVector<QString> m_marks;  // index = item number
    QVector<int> m_history;    // 1 right, 0 wrong, main answers in order
    int m_currentItem = 0;
    int m_probeCount = 1;
    int m_mainAnswers = 0;
    int m_runUpCount = 0;
    int m_runDownCount = 0;
    bool m_inProbes = true;
    bool m_dropBackUsed = false;
    bool m_ended = false;
};

} // namespace kivo::assessment
