/*
 * Runs the spoken instructions and two practice items as a chain of calls that hold for sounds and
 * pauses. Timer 1 starts the chain once; each item ends in waitForAnswer, which returns to the
 * event loop with the board active. The arrow or Timer 2 then leads to Check_Practice_Answer,
 * which repeats item 2, moves on to it, or opens the test screen. The screen can end during any
 * hold, so the steps ask hasEnded, mostly through the results of say, pause and blocked, before
 * they go on.
 */
#include "assessment/wordconstruction/WordConstructionPracticeScreen.h"

#include "platform/Navigation.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordconstruction/SyllableBoard.h"
#include "assessment/wordconstruction/WordConstruction.h"
#include "platform/InputGate.h"
#include "platform/ScreenTimer.h"
#include "platform/Twips.h"

#include <QDir>
#include <QPainter>
#include <QTimer>

namespace {

constexpr qint64 CheckTenths = 300; // a built row is judged after 30 seconds

// The listening symbol: a black ring round a black dot, in the middle of its place.
class ListeningSymbol : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // In a place 120 by 160, d is 90 and the pen is 11.25 wide. A stroke lies half on each
        // side of its path, so the ring is drawn 5.625 further in, which keeps its outer edge at
        // 90. The dot has a radius of 15.
        const int d = std::min(width(), height()) * 3 / 4;
        const QRectF ring((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        painter.setPen(QPen(Qt::black, d / 8.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring.adjusted(d / 16.0, d / 16.0, -d / 16.0, -d / 16.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(ring.center(), d / 6.0, d / 6.0);
    }
};

} // namespace

WordConstructionPracticeScreen::WordConstructionPracticeScreen(QWidget *parent)
    : SyllableItemScreen(WordConstruction::kPracticeScreen, 1000, parent)
{
    m_lblListen = new ListeningSymbol(frame());
    m_lblListen->setObjectName(QStringLiteral("lblListen"));
    m_lblListen->setGeometry(kivo::twipsRect(6720, 2640, 1815, 2295));

    // Load: no pointer until practice item 1 has been spoken; the bank; the practice count and the
    // presented and chosen rows afresh.
    Hide_Cursor();
    // Without the bank the constructor returns before Timer 1 is enabled, so no practice begins.
    // The zero timer puts off leaving until the event loop runs, and giving it this screen as
    // context drops the call if the screen is destroyed first.
    if (!Load_Word_Construction_Items()) {
        // A box has said why; back to the tests menu once this screen is on show.
        QTimer::singleShot(0, this, [] { AssessmentTests::backToTestsMenu(); });
        return;
    }
    testRecord().SpellingPractices = 0;
    m_board->hideSlots();
    m_board->hideGrid();
    WordConstruction::Clear_Array();
    m_timer1->setEnabled(true);
}

bool WordConstructionPracticeScreen::say(const char *name)
{
    Play_Sound(WordConstruction::sitting.soundFile(QString::fromLatin1(name)));
    // A false result means the caller must return at once and leave the board and timers alone.
    return !hasEnded();
}

bool WordConstructionPracticeScreen::pause(int seconds)
{
    Wait_Seconds(seconds);
    return !hasEnded();
}

bool WordConstructionPracticeScreen::blocked(const std::function<void()> &steps)
{
    blockInput(true);
    {
        // The inner braces end the hold before blockInput(false) makes the leave key count again.
        kivo::InputHold hold(true);
        steps();
    }
    blockInput(false);
    return !hasEnded();
}

void WordConstructionPracticeScreen::Timer1_Timer()
{
    // Makes the timer a single shot. The item number is the second guard: once it is no longer 0,
    // a further call cannot start the instructions over.
    m_timer1->setEnabled(false);
    if (hasEnded() || m_practiceItem != 0)
        return;
    m_practiceItem = 1;
    Do_Practice_1();
}

void WordConstructionPracticeScreen::Do_Practice_1()
{
    m_board->clearSlots();
    if (!pause(1))
        return;
    const bool spoken = blocked([this] {
        say("wci_intro.wav");
        Wait_Seconds(2);
        say("wci_instrux.wav");
    });
    if (!spoken)
        return;
    Make_Random_Order(9, 9);
    m_board->display(itemBanks().WordConstructionItem[1]);
    m_board->showSlots();
    if (!pause(1) || !blocked([this] { say("wci_instrux2.wav"); }))
        return;
    if (!pause(1))
        return;
    m_board->showSlots();
    if (!say("wcp1.wav"))
        return;
    // The listening symbol goes and the pointer, hidden since the constructor, comes back just
    // before the first answer can be given.
    m_lblListen->hide();
    Show_Large_Cursor();
    waitForAnswer();
}

void WordConstructionPracticeScreen::Do_Practice_2()
{
    // This also runs again after a wrong answer to item 2, so it clears whatever the last attempt
    // left on the board and draws a new order.
    m_board->setActive(false);
    m_board->clearSlots();
    m_board->hideSlots();
    m_board->hideGrid();
    if (!pause(1) || !say("wcp2.wav"))
        return;
    Make_Random_Order(9, 9);
    if (!pause(1))
        return;
    m_board->display(itemBanks().WordConstructionItem[2]);
    m_board->showSlots();
    waitForAnswer();
}

void WordConstructionPracticeScreen::waitForAnswer()
{
    // The clock restarts before the board becomes active, so time spent on instructions or
    // feedback does not count towards the 30 seconds. Nothing waits here: the call returns, and
    // repeated attempts do not nest.
    m_checkClock.start();
    m_board->setActive(true);
    m_timer2->setEnabled(true);
}

void WordConstructionPracticeScreen::Timer2_Timer()
{
    if (hasEnded() || !m_board->isActive())
        return;
    // The tick only looks at the clock: at 299 tenths nothing happens, at 300 the row is judged.
    // Ticks come once a second, so the check may fall up to about a second late.
    if (m_checkClock.tenths() < CheckTenths)
        return;
    // Restarted before the check because an empty row leaves the item open. Without this, each
    // later tick would check again, and a row could be judged as soon as its first syllable was
    // placed.
    m_checkClock.start();
    Check_Practice_Answer();
}

void WordConstructionPracticeScreen::Image1_Click()
{
    if (hasEnded() || !m_board->isActive())
        return;
    Check_Practice_Answer();
}

void WordConstructionPracticeScreen::Check_Practice_Answer()
{
    // An empty row is no answer: it is not counted, and the board and Timer 2 keep running.
    if (m_board->slotsEmpty())
        return;
    // Both are stopped before any feedback is played, so neither a click nor a tick can judge the
    // same row twice while a sound holds.
    m_timer2->setEnabled(false);
    m_board->setActive(false);
    TestRecord &record = testRecord();
    if (m_board->rowIsRight()) {
        if (!say("wci_yescorrect.wav") || !pause(1))
            return;
        // Only item 1 is followed by the invitation to try another; after item 2 the && skips the
        // sound.
        if (m_practiceItem == 1 && !say("wci_tryanother.wav"))
            return;
        ++m_practiceItem;
        ++record.SpellingPractices;
        // Item 1 has become 2 and the second item follows. From item 2 the number becomes 3, which
        // leads to the last instructions and the test.
        if (m_practiceItem == 2) {
            Do_Practice_2();
            return;
        }
        if (!blocked([this] { say("wci_instrux3.wav"); }))
            return;
        Navigation::show(QString::fromLatin1(WordConstruction::kTestScreen));
        return;
    }
    // Wrong answers count as well: item 1 wrong, then item 2 wrong once and right once, gives 3.
    ++record.SpellingPractices;
    if (!say("wci_notcorrect.wav"))
        return;
    // The item number stays 2, so item 2 comes back without limit until it is right.
    if (m_practiceItem == 2) {
        if (say("wci_pleasetry.wav"))
            Do_Practice_2();
        return;
    }
    if (!say("wci_hereiscorrect.wav"))
        return;
    ShowCorrectWord();
    // ShowCorrectWord returns nothing, so whether the screen ended during its pauses and sounds
    // has to be asked here.
    if (hasEnded() || !say("wci_tryanother.wav"))
        return;
    m_practiceItem = 2;
    Do_Practice_2();
}

void WordConstructionPracticeScreen::ShowCorrectWord()
{
    if (!pause(1))
        return;
    Play_Click_Sound();
    if (hasEnded())
        return;
    // Index 1 is fixed because only a wrong answer to item 1 leads here.
    const WordConstructionEntry &item = itemBanks().WordConstructionItem[1];
    m_board->setSlotCaptions(item.Syllable[1], item.Syllable[2], item.Syllable[3]);
    if (!pause(1))
        return;
    say("wcp1.wav");
}
