/*
 * Leads the pupil from spoken instructions through the practice items to the word test. The
 * constructor clears the record, loads the bank and starts the first timer, whose single tick
 * enters Do_Practice for item 1. After that, control passes between the shown item and
 * ResponseButton_Click, which judges the click, speaks feedback and chooses the next item, while
 * the second timer counts seconds without an answer. m_practiceItem holds the progress. The screen
 * can end during a sound or a wait, so hasEnded() is asked before another item or screen is
 * opened.
 */
#include "assessment/wordrecognition/WordRecognitionPracticeScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordrecognition/WordButtons.h"
#include "assessment/wordrecognition/WordRecognition.h"
#include "platform/InputGate.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/ScreenTimer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
// An OLE colour has red in its lowest byte, then green, then blue: FF red and FF green make
// yellow.
constexpr quint32 Yellow = 0x0000FFFF;

// The spoken steps of the instructions: the caption shown (none: the last one stays) and the sound.
struct InstructionStep
{
    const char *caption;
    const char *sound;
};
constexpr InstructionStep Steps[] = {
    {"Word recognition", "R_Intro1.wav"},
    {"5 words will appear", "R_Intro2.wav"},
    {"Only 1 of them is a real word", "R_Intro3.wav"},
    {nullptr, "R_Intro4.wav"},
    {"Click on the real word", "R_Intro5.wav"},
    {"There is a practice first...", "R_Intro6.wav"},
};
} // namespace

WordRecognitionPracticeScreen::WordRecognitionPracticeScreen(QWidget *parent)
    : WordItemScreen(WordRecognition::kPracticeScreen, 3720, QStringLiteral("Alternative Focus Button"), 2160, 2000,
                     parent)
{
    m_label1 = AssessmentLook::label(frame(), "Label1", QString(), 2400, 600, 10215, 735);
    AssessmentLook::style(m_label1, QStringLiteral("Arial"), 27.75, 0x00800000, true);
    m_label1->setAlignment(Qt::AlignCenter);

    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer2 = new kivo::ScreenTimer(this, 1000, [this] { Timer2_Timer(); });

    // Load: no pointer until the instructions end; the bank, and the run's record afresh.
    Hide_Cursor();
    testRecord().clear();
    if (!Load_Word_Recognition_Items()) {
        // A box has said why; back to the tests menu once this screen is on show.
        QTimer::singleShot(0, this, [] { AssessmentTests::backToTestsMenu(); });
        // Timer1 stays off on this path, so no item is taken from a bank that failed to load.
        return;
    }
    testRecord().ReadingPractices = 0;
    hideWords();
    m_timer1->setEnabled(true);
}

void WordRecognitionPracticeScreen::Timer1_Timer()
{
    // The timer repeats until it is switched off, and the instructions take far longer than its
    // one second. The test on m_practiceItem below also turns away a second start.
    m_timer1->setEnabled(false);
    if (hasEnded() || m_practiceItem != 0)
        return;
    m_practiceItem = 1;
    Do_Practice(1);
}

void WordRecognitionPracticeScreen::Do_Practice(int n)
{
    hideWords();
    // Item 1 is left after one answer, right or wrong, so the instructions are not spoken again
    // for a later item.
    if (m_practiceItem == 1 && !Speak_Instructions())
        return;
    // Drawn anew for each presentation, also when item 4 is given again.
    Make_Random_Order(5, 20);
    showWords(itemBanks().WordRecognitionItem[std::size_t(n)]);
    // Seconds left over from the item before must not shorten this one: after 25 idle seconds on
    // item 1, item 2 still gets its full 30.
    m_idleSeconds = 0;
    m_timer2->setEnabled(true);
}

bool WordRecognitionPracticeScreen::Speak_Instructions()
{
    do {
        {
            // Keyboard and mouse blocked from the first caption to the end of the last step.
            blockInput(true);
            // Lives to the end of the inner block. It has to be gone before the question below,
            // which needs an answer by mouse or keyboard.
            kivo::InputHold blocked(true);
            for (std::size_t i = 0; i < std::size(Steps); ++i) {
                if (Steps[i].caption) {
                    m_label1->setText(QString::fromLatin1(Steps[i].caption));
                    // Painted at once, so that the caption is on show before its sound starts.
                    m_label1->repaint();
                }
                Play_Sound(WordRecognition::sitting.soundFile(QString::fromLatin1(Steps[i].sound)));
                // Six steps have five pauses between them; the pause after the last step comes
                // below, with input free again.
                if (i + 1 < std::size(Steps))
                    Wait_Seconds(2);
            }
            blockInput(false);
        }
        Wait_Seconds(2);
        if (hasEnded())
            return false;
        Show_Large_Cursor();
        m_label1->clear();
        m_label1->repaint();
    } while (kivo::Prompt::message(QString::fromLatin1(kRepeatQuestion), kivo::PromptButtons::YesNo,
                                   kivo::PromptIcon::None, QStringLiteral("Instructions"))
             == kivo::PromptAnswer::Yes
             && !hasEnded());
    return !hasEnded();
}

void WordRecognitionPracticeScreen::Timer2_Timer()
{
    if (!m_answerable || hasEnded())
        return;
    if (++m_idleSeconds < IdlePromptSeconds)
        return;
    Play_Sound(WordRecognition::sitting.soundFile(QStringLiteral("asquickly.wav")));
    // Set back after the prompt has played, so the next 30 seconds run from its end and the prompt
    // comes again if there is still no answer.
    m_idleSeconds = 0;
}

void WordRecognitionPracticeScreen::ResponseButton_Click(int index)
{
    if (!m_answerable || hasEnded())
        return;
    // Closed before the first sound, so a second click during the feedback does not count.
    m_answerable = false;
    m_timer2->setEnabled(false);
    Play_Click_Sound();
    if (hasEnded())
        return;
    const auto sound = [this](const char *file) {
        Play_Sound(WordRecognition::sitting.soundFile(QString::fromLatin1(file)));
        return !hasEnded();
    };
    TestRecord &record = testRecord();
    if (index == WordButtons::targetIndex()) {
        // Items 1 and 2 get "correct.wav", item 3 goes on without a sound, and item 4 has
        // "readytostart.wav" below.
        if (m_practiceItem < 3 && !sound("correct.wav"))
            return;
        ++m_practiceItem;
        // Counts answers, not items: three answers for items 1 to 3, then two wrong and one right
        // on item 4, make 6.
        ++record.ReadingPractices;
        if (m_practiceItem == 5) {
            if (!sound("readytostart.wav"))
                return;
            Navigation::show(QString::fromLatin1(WordRecognition::kTestScreen));
            return;
        }
        Do_Practice(m_practiceItem);
        return;
    }
    // A wrong answer on items 1 to 3 still moves on once the right word has been shown; item 4 is
    // the one that must be answered right.
    if (m_practiceItem < 4) {
        if (!sound("not_right.wav") || !flashRightWord())
            return;
        ++m_practiceItem;
        ++record.ReadingPractices;
        Do_Practice(m_practiceItem);
        return;
    }
    ++record.ReadingPractices;
    if (!sound("tryagain2.wav"))
        return;
    Do_Practice(4);
}

// The right word flashes yellow, button face, yellow, each colour showing once its second has
// passed; the last yellow stays while "tryanother.wav" plays, then the button face comes back.
bool WordRecognitionPracticeScreen::flashRightWord()
{
    QPushButton *target = m_buttons->at(WordButtons::targetIndex());
    const QColor face = WordButtons::buttonFace();
    for (const QColor &colour : {kivo::oleColor(Yellow), face, kivo::oleColor(Yellow)}) {
        Wait_Seconds(1);
        if (hasEnded())
            return false;
        WordButtons::setBackColour(target, colour);
        target->repaint();
    }
    Play_Sound(WordRecognition::sitting.soundFile(QStringLiteral("tryanother.wav")));
    // The button may carry another word in the next item, so the yellow must not stay on it.
    WordButtons::setBackColour(target, face);
    return !hasEnded();
}

void WordRecognitionPracticeScreen::stopTimers()
{
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
}
