/*
 * Gives the test items one after another and times, records and scores each. Timer 1 starts the
 * first DoTest, which speaks the word, shows the syllables and starts the item clock. The arrow or
 * a Timer 2 tick then ends the item through itemDone, which stores time and words, tells the block
 * step whether the answer was right, and calls DoTest again or endTest. The board's active flag is
 * the gate for all this: it is on only while an answer can be taken, so sounds and pauses between
 * items accept nothing.
 */
#include "assessment/wordconstruction/WordConstructionTestScreen.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordconstruction/SyllableBoard.h"
#include "assessment/wordconstruction/WordConstruction.h"
#include "platform/OleColor.h"
#include "platform/ScreenTimer.h"
#include "platform/Twips.h"

#include <QPainter>

namespace {

// The listening cue: a filled yellow circle in the middle of its place.
class YellowCircle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kivo::oleColor(0x0000FFFF));
        // The shorter side sets the diameter: in a place 120 by 232 the circle is 120 across and
        // starts 56 down.
        const int d = std::min(width(), height());
        painter.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d, d));
    }
};

} // namespace

WordConstructionTestScreen::WordConstructionTestScreen(QWidget *parent)
    : SyllableItemScreen(WordConstruction::kTestScreen, 100, parent)
{
    m_shape2 = new YellowCircle(frame());
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    m_shape2->setGeometry(kivo::twipsRect(6720, 2520, 1800, 3480));
    m_shape2->hide();

    // Load: no answers, no times, no words given; the blocks afresh with the branch flag cleared; the
    // slots and grid hidden; the first item a second later.
    TestRecord &record = testRecord();
    for (std::size_t n = 1; n <= 50; ++n)
        record.ItemTime[n] = 0;
    WordConstruction::Clear_Array();
    m_step.start();
    m_board->hideSlots();
    m_board->hideGrid();
    m_timer1->setEnabled(true);
}

bool WordConstructionTestScreen::isAnswerable() const
{
    return m_board->isActive();
}

void WordConstructionTestScreen::Timer1_Timer()
{
    m_timer1->setEnabled(false);
    // The item clock starts with the first item shown, so after that a further call cannot begin
    // the test again.
    if (hasEnded() || m_itemClock.isStarted())
        return;
    DoTest(m_step.currentItem());
    // Enabled once for the whole test. Ticks between items find the board inactive and do nothing.
    m_timer2->setEnabled(true);
}

void WordConstructionTestScreen::DoTest(int n)
{
    // Stays off until the last line of this method. If the screen ends during a hold, the early
    // return leaves it off.
    m_board->setActive(false);
    m_board->clearSlots();
    m_board->hideSlots();
    m_board->hideGrid();
    m_shape2->show();
    // Paints the circle at once, so that it is on show before the wait begins.
    m_shape2->repaint();
    Wait_Seconds(1);
    if (hasEnded())
        return;
    Play_Sound(WordConstruction::wordSoundFile(n));
    if (hasEnded())
        return;
    Make_Random_Order(9, 9);
    Wait_Seconds(1);
    if (hasEnded())
        return;
    m_shape2->hide();
    m_board->display(itemBanks().WordConstructionItem[std::size_t(n)]);
    m_board->showSlots();
    // Started before the board becomes active; otherwise a click or tick could be measured against
    // the previous item's start.
    m_itemClock.start();
    m_board->setActive(true);
}

void WordConstructionTestScreen::RecordTheScore(int n)
{
    const WordConstructionEntry &item = itemBanks().WordConstructionItem[std::size_t(n)];
    TestRecord &record = testRecord();
    // The three syllables are joined without a separator, the form in which itemDone compares them
    // with the row built.
    record.PresentedWord[std::size_t(n)] = item.Syllable[1] + item.Syllable[2] + item.Syllable[3];
    const QString row = m_board->row();
    record.ResponseWord[std::size_t(n)] = row.isEmpty() ? QStringLiteral("---") : row;
}

void WordConstructionTestScreen::Image1_Click()
{
    // The arrow cannot submit an empty row; such an item ends only when its time runs out.
    if (!m_board->isActive() || hasEnded() || m_board->slotsEmpty())
        return;
    const qint64 tenths = m_itemClock.tenths();
    // With a limit of 60, a click at 59 tenths stores 59, and one at 63, before a tick has
    // noticed, stores 60.
    const int limit = WordConstruction::sitting.WordTimeLimit();
    // A click that came after the time had run out is the time-out.
    itemDone(tenths >= limit ? limit : int(tenths));
}

void WordConstructionTestScreen::Timer2_Timer()
{
    if (!m_board->isActive() || hasEnded())
        return;
    if (m_itemClock.tenths() >= WordConstruction::sitting.WordTimeLimit())
        itemDone(WordConstruction::sitting.WordTimeLimit());
}

void WordConstructionTestScreen::itemDone(int tenths)
{
    // Closes the item first, so that a click and a tick cannot both finish it.
    m_board->setActive(false);
    // Kept in a local because the block step is told of the result further down, and the next item
    // is read from it afresh after that.
    const int n = m_step.currentItem();
    TestRecord &record = testRecord();
    record.ItemTime[std::size_t(n)] = tenths;
    RecordTheScore(n);
    // Read only after RecordTheScore has filled the row. The time plays no part in the scoring: a
    // row that is complete and right when time runs out counts as right, while "---" never does.
    const QString &response = record.ResponseWord[std::size_t(n)];
    m_step.itemDone(response != QLatin1String("---") && response == record.PresentedWord[std::size_t(n)]);
    if (m_step.ended())
        endTest();
    else
        DoTest(m_step.currentItem());
}

void WordConstructionTestScreen::endTest()
{
    m_timer2->setEnabled(false);
    // Thanks are shown only when the save reports success; otherwise the taker goes straight to
    // the tests menu.
    if (Save_Word_Construction_Results())
        AssessmentTests::showThankYou();
    else
        AssessmentTests::backToTestsMenu();
}
