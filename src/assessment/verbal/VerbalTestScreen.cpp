/*
 * Runs the scored items as a loop between Present_Item and Image9_Click. The adaptive rule names
 * the item, the screen shows it and starts the clock, and OK stores time and word, passes right or
 * wrong to the rule and then shows the next item or ends. Answers gather in the shared test
 * record, which is saved only at the end. m_shownItem is the gate: while it is 0, OK has no
 * effect.
 */
#include "assessment/verbal/VerbalTestScreen.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "assessment/verbal/VerbalItemPanel.h"
#include "assessment/verbal/VerbalItems.h"
#include "platform/ScreenTimer.h"
#include "platform/TaskBar.h"

#include <QKeyEvent>

using kivo::assessment::AdaptiveParameters;

VerbalTestScreen::VerbalTestScreen(QWidget *parent)
    : kivo::ScreenBase(parent), m_rule(AdaptiveParameters::verbal())
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new VerbalItemPanel;
    adoptFrame(m_panel);
    connect(m_panel, &VerbalItemPanel::Image9_Click, this, &VerbalTestScreen::Image9_Click);

    // A run afresh: the practice is over, no word chosen, the rule at the first probe, every item
    // of the record not given.
    verbalState().InVerbalPractice = false;
    m_panel->setWordSelection(-1);
    m_rule.start();
    testRecord().clear();

    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer1->setEnabled(true);
}

void VerbalTestScreen::Timer1_Timer()
{
    m_timer1->setEnabled(false);
    // An item already on screen is not replaced by the timer.
    if (m_shownItem == 0)
        Present_Item();
}

void VerbalTestScreen::Present_Item()
{
    const int n = m_rule.currentItem();
    // Drawn before the sounds and words are set, because both are placed on the buttons by this
    // order.
    Make_Word_Order();
    m_panel->setWordSelection(-1);
    m_panel->Reset_Word_Buttons();
    // Word 1 is the link word; Image9_Click compares the chosen caption with this entry.
    testRecord().RequestedWord[std::size_t(n)] = verbalState().bank.word(n, 1);
    Hide_Cursor();
    m_panel->Show_Item_Pictures(n);
    m_panel->Set_Word_Sounds(n);
    m_panel->Show_Item_Words(n);
    Show_Large_Cursor();
    m_shownItem = n;
    // Started last, so fetching and drawing the pictures does not count as response time.
    m_responseClock.start();
}

void VerbalTestScreen::Image9_Click()
{
    // Nothing before the first item or without a word chosen; the clock runs on.
    if (hasEnded() || m_shownItem == 0 || m_panel->WordSelection() < 0)
        return;
    const int n = m_shownItem;
    TestRecord &record = testRecord();
    // Read before any other work, so that storing the answer adds nothing to it.
    record.VerbalTime[std::size_t(n)] = int(m_responseClock.tenths());
    const QString chosen = m_panel->chosenWord();
    record.ChosenWord[std::size_t(n)] = chosen;
    // The rule must have the answer before its mark, its end and its next item are asked for.
    m_rule.answer(chosen == record.RequestedWord[std::size_t(n)]);
    record.ItemMark[std::size_t(n)] = m_rule.mark(n);
    if (m_rule.ended())
        endTest();
    else
        Present_Item();
}

void VerbalTestScreen::endTest()
{
    // Cleared first, so a further press on OK finds no item to record.
    m_shownItem = 0;
    if (Save_VerbalIQ_Results())
        AssessmentTests::showThankYou();
    else
        AssessmentTests::backToTestsMenu();
}

void VerbalTestScreen::keyPressEvent(QKeyEvent *event)
{
    if (!AssessmentTests::isLeaveKey(*event) || hasEnded()) {
        event->ignore();
        return;
    }
    // Left with nothing saved.
    m_timer1->setEnabled(false);
    m_shownItem = 0;
    AssessmentTests::backToTestsMenu();
}
