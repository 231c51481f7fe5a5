/*
 * Leads the taker through two practice items, first by a timed demonstration and then by judging
 * answers on OK. Timer1 fires once and starts the script, which Timer2 advances by a step counter.
 * VerbalPracticeItem in the shared state decides which item an answer is judged against: the right
 * word for item 1 brings up item 2, and the right word for item 2 clears InVerbalPractice and
 * returns to the title card. A wrong word leaves the item on screen for another try.
 */
#include "assessment/verbal/VerbalPracticeScreen.h"

#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/verbal/VerbalItemPanel.h"
#include "assessment/verbal/SoundWordButton.h"
#include "assessment/verbal/VerbalItems.h"
#include "assessment/verbal/VerbalTitleScreen.h"
#include "platform/InputGate.h"
#include "platform/ScreenTimer.h"
#include "platform/TaskBar.h"

#include <QKeyEvent>

namespace {

QString verbalSound(const char *file)
{
    return verbalState().SoundFolder + QString::fromLatin1(file);
}

} // namespace

VerbalPracticeScreen::VerbalPracticeScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new VerbalItemPanel;
    adoptFrame(m_panel);
    connect(m_panel, &VerbalItemPanel::Image9_Click, this, &VerbalPracticeScreen::Image9_Click);

    VerbalState &v = verbalState();
    // A new screen begins at item 1 even if an earlier one was left at item 2.
    v.VerbalPracticeItem = 1;
    v.InVerbalPractice = true;
    m_panel->setWordSelection(-1);

    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer2 = new kivo::ScreenTimer(this, 500, [this] { Timer2_Timer(); });
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // Only Timer1 is started here; Timer2 waits for Start_Demonstration.
    m_timer1->setEnabled(true);
}

void VerbalPracticeScreen::Timer1_Timer()
{
    // A ScreenTimer keeps firing until disabled, as the script on Timer2 relies on, so the
    // one-shot has to switch itself off.
    m_timer1->setEnabled(false);
    Start_Demonstration();
}

void VerbalPracticeScreen::Start_Demonstration()
{
    // The order must be drawn before the script puts words and sounds on the buttons, since both
    // are placed by it. The pointer stays hidden until step 33.
    Make_Word_Order();
    m_panel->Reset_Word_Buttons();
    Hide_Cursor();
    m_demoStep = 0;
    m_timer2->setEnabled(true);
}

void VerbalPracticeScreen::Timer2_Timer()
{
    // The script in half seconds: spoken instructions that do not wait, item 1's pictures and
    // words as they are talked about, and the large pointer once the taker is asked to click.
    const int step = m_demoStep++;
    // Step s falls (s + 1) / 2 seconds after the start, as the first tick comes after 500 ms: the
    // words of step 20 appear at about 10.5 s and the script stops at step 56, about 28.5 s. Steps
    // without a case only let time pass.
    const int item = verbalState().VerbalPracticeItem;
    switch (step) {
    case 0: Play_Sound_Async(verbalSound("Verbal01.wav")); break;
    case 12: Play_Sound_Async(verbalSound("Verbal02.wav")); break;
    case 16: Play_Sound_Async(verbalSound("Verbal03.wav")); break;
    case 17: m_panel->Show_Item_Pictures(item); break;
    case 20:
        m_panel->Show_Item_Words(item);
        m_panel->Set_Word_Sounds(item);
        break;
    case 23: Play_Sound_Async(verbalSound("Verbal04.wav")); break;
    case 33:
        Play_Sound_Async(verbalSound("Verbal05.wav"));
        Show_Large_Cursor();
        break;
    case 45: Play_Sound_Async(verbalSound("Verbal06.wav")); break;
    case 55: Play_Sound_Async(verbalSound("Verbal07.wav")); break;
    case 56:
        m_panel->update();
        m_timer2->setEnabled(false);
        break;
    default: break;
    }
}

void VerbalPracticeScreen::Image9_Click()
{
    // With no word chosen the selection is -1, which wordButton would turn into a huge array
    // index.
    if (hasEnded() || m_panel->WordSelection() < 0)
        return;
    Check_VerbalIQ_Practice_Answer(m_panel->WordSelection());
}

void VerbalPracticeScreen::playWaited(const char *file)
{
    Play_Sound(verbalSound(file));
}

void VerbalPracticeScreen::Check_VerbalIQ_Practice_Answer(int index)
{
    VerbalState &v = verbalState();
    // Answers are judged by caption and not by position, because the shuffled order puts the right
    // word on a different button each time.
    const QString chosen = m_panel->wordButton(index)->Caption();
    const QString &fork = v.bank.word(2, 1);
    const QString &link = v.bank.word(1, 1);

    if (v.VerbalPracticeItem == 2 && chosen == fork) {
        {
            // The braces end the hold before the title card is shown.
            kivo::InputHold hold;
            playWaited("Verbal16.wav");
            Wait_Seconds(1);
            playWaited("Verbal20.wav");
        }
        // OK is not tied to the end of the script, so Timer2 may still be running at this point.
        m_timer2->setEnabled(false);
        // The title card picks its target by this flag; left true, its start button would open the
        // practice again.
        v.InVerbalPractice = false;
        Navigation::show(QString::fromLatin1(VerbalTitleScreen::kFormName));
        return;
    }
    if (v.VerbalPracticeItem == 2) {
        // These words repeat the ones Set_Verbal_Practice_Item writes. A word changed there must
        // be changed here too, or its answer gets no feedback.
        if (chosen == u"Eat" || chosen == u"Road" || chosen == u"Merge")
            playWaited("Verbal18.wav");
        else if (chosen == u"Knife" || chosen == u"Junction")
            playWaited("Verbal19.wav");
        // Item 2 stops here, so its words are never compared with those of item 1 below.
        return;
    }
    if (chosen == link) {
        playWaited("Verbal08.wav");
        v.VerbalPracticeItem = 2;
        Present_Second_Practice();
        return;
    }
    // Item 1 comes from the first row of the database, so these texts must match its distractors
    // exactly; a word not listed plays nothing.
    static const std::array<std::pair<const char *, const char *>, 5> feedback{{
        {"Skin", "Verbal09.wav"},
        {"Cold", "Verbal10.wav"},
        {"Yellow", "Verbal11.wav"},
        {"Chocolate", "Verbal12.wav"},
        {"Sharp", "Verbal13.wav"},
    }};
    for (const auto &[word, file] : feedback)
        if (chosen == QLatin1String(word))
            playWaited(file);
}

void VerbalPracticeScreen::Present_Second_Practice()
{
    Make_Word_Order();
    m_panel->Reset_Word_Buttons();
    Hide_Cursor();
    // Drops the choice made for item 1, so OK does nothing until a word of item 2 is pressed.
    m_panel->setWordSelection(-1);
    m_panel->Show_Item_Pictures(2);
    m_panel->Set_Word_Sounds(2);
    m_panel->Show_Item_Words(2);
    playWaited("Verbal14.wav");
    m_panel->update();
    // The pointer comes back only after the instruction has been played.
    Show_Large_Cursor();
}

void VerbalPracticeScreen::keyPressEvent(QKeyEvent *event)
{
    if (!AssessmentTests::isLeaveKey(*event) || hasEnded()) {
        event->ignore();
        return;
    }
    // Left with the practice still due: the next start gives the demonstration again.
    m_timer1->setEnabled(false);
    // With both timers off, neither the start of the script nor a further step can come after
    // leaving.
    m_timer2->setEnabled(false);
    AssessmentTests::backToTestsMenu();
}
