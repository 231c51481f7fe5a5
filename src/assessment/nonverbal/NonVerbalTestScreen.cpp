/*
 * Runs a picture test as a chain of timer callbacks. The constructor builds the widgets and starts
 * m_timer1, whose tick gives the spoken demonstration and opens the practice. leavePractice then
 * hands over to a cycle of InterItemDelay_Timer, Run_Test and takeAnswer, which repeats until
 * m_rule has ended and endTest saves the record. An item closes through OK or through Timer2_Timer
 * finding its time used up, and both ways meet in takeAnswer. m_answerable is the shared gate,
 * lowered before feedback or scoring and raised once an item is ready.
 */
#include "assessment/nonverbal/NonVerbalTestScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "assessment/nonverbal/PictureButton.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "platform/InputGate.h"
#include "platform/OleColor.h"
#include "platform/ScreenTimer.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>

using kivo::assessment::AdaptiveParameters;

namespace {

constexpr quint32 Black = 0x00000000;
constexpr quint32 Red = 0x000000FF;
// The track is 30 seconds of 150 twips, so BarTrack, ItemTenths and BarTwipsPerSecond must change
// together: 300 / 10 * 150 = 4500.
constexpr int BarLeft = 5400, BarTop = 120, BarHeight = 255, BarTrack = 4500; // twips
// Each square is 1905 twips wide and its picture 1755, so only a thin border of the square shows:
// place 0 runs from 360 to 2265 around a picture from 420 to 2175.
constexpr int ShapeLefts[] = {360, 2550, 4680, 6810, 8925, 11040};   // in the six-picture frame
constexpr int PictureLefts[] = {420, 2640, 4755, 6885, 9000, 11115};

// Recolours through the palette's Window role, which is painted because filledRectangle turns on
// autoFillBackground.
void fill(QWidget *shape, quint32 ole)
{
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, kivo::oleColor(ole));
    shape->setPalette(p);
    shape->update();
}

QFrame *filledRectangle(QWidget *parent, const char *name, int left, int top, int width, int height, quint32 ole)
{
    auto *shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(kivo::twipsRect(left, top, width, height));
    shape->setAutoFillBackground(true);
    fill(shape, ole);
    return shape;
}

QLabel *picture(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QLabel *label = AssessmentLook::label(parent, name, QString(), left, top, width, height);
    label->setScaledContents(true);
    return label;
}

} // namespace

NonVerbalTestScreen::NonVerbalTestScreen(QWidget *parent)
    : kivo::ScreenBase(parent), m_rule(AdaptiveParameters::nonVerbal())
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    setFocusPolicy(Qt::StrongFocus);

    QFrame *frame = makeFrame(0x00FFBA6A, 15360, 11520);

    m_image2 = picture(frame, "Image2", 4920, 1560, 5445, 5445);
    // Lies inside the matrix picture, 45 twips in from its right and bottom edges (10320 against
    // 10365, 6960 against 7005), and is created later so that it is on top.
    m_image1 = picture(frame, "Image1", 8565, 5205, 1755, 1755);

    m_sixPics = new BubbleFrame(frame);
    m_sixPics->setObjectName(QStringLiteral("bfrSixPics"));
    m_sixPics->setBackColor(8454143);
    m_sixPics->setGeometry(kivo::twipsRect(960, 8400, 13245, 2415));
    for (int i = 0; i < 6; ++i) {
        m_shape1.append(filledRectangle(m_sixPics, qPrintable(QStringLiteral("Shape1(%1)").arg(i)), ShapeLefts[i], 240,
                                        1905, 1905, Black));
        // Created after its square, so that it covers all but the border. Places count from 0 here
        // but from 1 in m_selection and AnswerPicture.
        auto *answer = new PictureButton(m_sixPics, qPrintable(QStringLiteral("Image3(%1)").arg(i)),
                                         QStringLiteral("Answer %1").arg(i + 1));
        answer->setGeometry(kivo::twipsRect(PictureLefts[i], 315, 1755, 1755));
        connect(answer, &QAbstractButton::clicked, this, [this, i] { Image3_Click(i); });
        m_image3.append(answer);
    }

    // Image11 is the OK button's normal look, Image10 its look while pressed.
    m_okButton = new PictureButton(frame, "imgOKButton", QStringLiteral("OK"));
    m_okButton->setGeometry(kivo::twipsRect(12000, 6120, 1920, 840));
    m_okButton->setPicture(AssessmentLook::picture(QStringLiteral("Pictures/Screens/ok.png")));
    m_okButton->setPressedPicture(AssessmentLook::picture(QStringLiteral("Pictures/Screens/ok_pressed.png")));
    connect(m_okButton, &QAbstractButton::clicked, this, &NonVerbalTestScreen::imgOKButton_Click);

    m_clockOn = AssessmentLook::picture(QStringLiteral("Pictures/Screens/clock_on.png"));
    m_clockOff = AssessmentLook::picture(QStringLiteral("Pictures/Screens/clock_off.png"));
    m_warningIcon = AssessmentLook::picture(QStringLiteral("Pictures/Screens/warning.png"));
    m_image4 = new PictureButton(frame, "Image4", QStringLiteral("Clock"));
    m_image4->setGeometry(kivo::twipsRect(360, 360, 840, 840));
    connect(m_image4, &QAbstractButton::clicked, this, &NonVerbalTestScreen::Image4_Click);

    m_shape2 = filledRectangle(frame, "Shape2", BarLeft, BarTop, BarTrack, BarHeight, 0x00FFFFFF);
    m_shape3 = filledRectangle(frame, "Shape3", BarLeft, BarTop, 15, BarHeight, Red);
    setBarShown(false);
    m_image7 = picture(frame, "Image7", 14160, 360, 840, 840);

    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer2 = new kivo::ScreenTimer(this, 100, [this] { Timer2_Timer(); });
    m_interItemDelay = new kivo::ScreenTimer(this, 2000, [this] { InterItemDelay_Timer(); });
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_interItemDelay->setObjectName(QStringLiteral("InterItemDelay"));

    // F4 leaves the test even while it speaks: the key is kept and arrives once the sound ends.
    AssessmentTests::keepLeaveKeyDuringHolds(this);

    // Opening: no pointer while the test loads and speaks; a run of the rule afresh.
    Hide_Cursor();
    m_rule.start();
    testRecord().clear();
    // Loading comes before the first timer is enabled, so a failed load starts no step of the
    // test. The deferred call has this screen as its context and is dropped if the screen is
    // destroyed first.
    if (!Load_Reasoning_Items()) {
        // A box has said why; back to the tests menu once this screen is on show.
        QTimer::singleShot(0, this, [] { AssessmentTests::backToTestsMenu(); });
        return;
    }
    m_clockShown = true;
    m_timer1->setEnabled(true);
}

NonVerbalTestScreen::~NonVerbalTestScreen()
{
    kivo::InputGate::keepKeysDuringHolds(this, {});
}

void NonVerbalTestScreen::showEvent(QShowEvent *event)
{
    kivo::ScreenBase::showEvent(event);
    // keyPressEvent needs the focus here to get the leave key; the picture buttons refuse focus,
    // so clicking them does not take it away.
    setFocus();
}

// ---- the demonstration and the practice

void NonVerbalTestScreen::Timer1_Timer()
{
    // Switched off at its first tick, so the timer serves as a single one-second delay.
    m_timer1->setEnabled(false);
    if (hasEnded())
        return;
    Clear_Answer_Highlights();
    Show_Demonstration_Item(0);
}

// The pattern is on screen during the first two clips and the six answers join it for the third.
// Leaving during a clip returns before m_answerable is raised, so no answer can follow.
void NonVerbalTestScreen::Show_Demonstration_Item(int n)
{
    const MatrixItemEntry &item = itemBanks().MatrixItem[std::size_t(n)];
    m_barSeconds = 0;
    Clear_Answer_Highlights();
    setMatrix(item.GridPicture);
    if (!m_instructionsSpoken && (!speak(QStringLiteral("reason01.wav")) || !speak(QStringLiteral("reason02.wav"))))
        return;
    showAnswers(n);
    if (!m_instructionsSpoken) {
        if (!speak(QStringLiteral("reason03.wav")))
            return;
        m_instructionsSpoken = true;
    }
    Show_Large_Cursor();
    // The practice has no clock; its answer counts from here, and so does the test's time.
    m_testClock.start();
    m_answerable = true;
}

// OK has already cleared the matrix, so a path that needs the pattern must set it again. m_rule is
// not told of the practice, which therefore gets no mark.
void NonVerbalTestScreen::practiceFeedback()
{
    ++m_practiceTries;
    m_answerable = false;
    const MatrixItemEntry &item = itemBanks().MatrixItem[0];
    if (m_selection == PracticeAnswer) {
        if (speak(QStringLiteral("reason04.wav")))
            leavePractice();
        return;
    }
    // m_selection is kept, so pressing OK again without a new choice counts as the second wrong
    // try.
    if (m_practiceTries == 1) {
        // The wrong choice stays red and chosen; the taker may choose again.
        if (!speak(QStringLiteral("reason05.wav")))
            return;
        setMatrix(item.GridPicture);
        m_answerable = true;
        return;
    }
    // The second wrong answer: the right piece in the pattern's corner, then on to the test.
    setMatrix(item.GridPicture);
    m_image1->setPixmap(QPixmap(item.AnswerPicture[PracticeAnswer]));
    if (!speak(QStringLiteral("reason06.wav")) || !speak(QStringLiteral("reason07.wav")))
        return;
    m_image2->clear();
    // No later step clears this corner picture; left in place, it would cover part of the timed
    // items' patterns.
    m_image1->clear();
    leavePractice();
}

// Starts the two-second pause before the first timed item. Lowering m_inPractice lets Timer2_Timer
// and Image4_Click act; the icon starts as "on" because m_clockShown could not be toggled until
// now.
void NonVerbalTestScreen::leavePractice()
{
    // The rule's run stands at the first probe.
    Clear_Answer_Highlights();
    m_selection = 0;
    m_timer2->setEnabled(false);
    m_interItemDelay->setEnabled(true);
    m_inPractice = false;
    m_image4->setPicture(m_clockOn);
}

// ---- the timed items

void NonVerbalTestScreen::InterItemDelay_Timer()
{
    m_interItemDelay->setEnabled(false);
    if (hasEnded())
        return;
    Run_Test(m_rule.currentItem());
}

// Resets what the previous item left behind before opening the new one. The item number comes from
// the rule, and the pause leading here is started only while the rule has not ended.
void NonVerbalTestScreen::Run_Test(int n)
{
    const MatrixItemEntry &item = itemBanks().MatrixItem[std::size_t(n)];
    setBarShown(m_clockShown);
    m_warned = false;
    m_barSeconds = 0;
    m_image7->clear();
    setBarWidth(0);
    setMatrix(item.GridPicture);
    m_selection = 0;
    showAnswers(n);
    // Started before the click, so that sound counts in the item's time although answers are
    // accepted only after it.
    m_itemClock.start();
    if (!playSystem(QStringLiteral("clickb.wav")))
        return;
    Show_Large_Cursor();
    m_answerable = true;
    m_timer2->setEnabled(true);
}

// Reads the elapsed time instead of counting ticks, so late ticks do not stretch the item by more
// than their own delay. The m_answerable test keeps ticks out while an answer is being handled.
void NonVerbalTestScreen::Timer2_Timer()
{
    if (hasEnded() || m_inPractice || !m_answerable)
        return;
    const qint64 tenths = m_itemClock.tenths();
    if (!m_warned && tenths >= WarningTenths) {
        m_warned = true;
        m_image7->setPixmap(m_warningIcon);
        Play_Sound_Async(systemPath(QStringLiteral("warning.wav")));
    }
    if (tenths >= ItemTenths) {
        timeOut();
        return;
    }
    // The bar grows once a second, from the time elapsed.
    const int seconds = int(tenths / 10);
    // At 157 tenths the bar stands at 15 * 150 = 2250 twips, half its track; further ticks within
    // the same second leave it alone.
    if (seconds != m_barSeconds) {
        m_barSeconds = seconds;
        setBarWidth(seconds * BarTwipsPerSecond);
    }
}

void NonVerbalTestScreen::timeOut()
{
    // Closed first, so that neither OK nor another tick can take this item's answer a second time
    // while the sound plays.
    m_answerable = false;
    m_timer2->setEnabled(false);
    // Ticks below the limit draw at most 29 seconds, 4350 twips, so the full track has to be set
    // here.
    setBarWidth(BarTrack);
    setMatrix(systemPath(QStringLiteral("timed.bmp")));
    if (!playSystem(QStringLiteral("timeout.wav")))
        return;
    // A chosen but unconfirmed picture is the answer; no choice is a wrong one.
    takeAnswer(ItemTenths);
}

void NonVerbalTestScreen::Image3_Click(int index)
{
    if (index >= 0 && index < m_shape1.size())
        Highlight_Selection(index);
}

// Blackens all squares before filling one, so a new choice replaces the old. The choice is stored
// before the sound and does not depend on it.
void NonVerbalTestScreen::Highlight_Selection(int index)
{
    if (!m_answerable || hasEnded())
        return;
    Clear_Answer_Highlights();
    fill(m_shape1.at(index), Red);
    m_selection = index + 1;
    playSystem(QStringLiteral("clickb.wav"));
}

void NonVerbalTestScreen::Clear_Answer_Highlights()
{
    for (QFrame *shape : std::as_const(m_shape1))
        fill(shape, Black);
}

// Without a choice OK does nothing, so a timed item with no picture chosen is scored only by
// time-out.
void NonVerbalTestScreen::imgOKButton_Click()
{
    if (!m_answerable || m_selection == 0 || hasEnded())
        return;
    m_image2->clear();
    setBarShown(false);
    if (m_inPractice) {
        practiceFeedback();
        return;
    }
    // OK can arrive after the limit but before the tick that would notice it; 301 tenths are then
    // stored as 300.
    takeAnswer(int(std::min<qint64>(m_itemClock.tenths(), ItemTenths)));
}

void NonVerbalTestScreen::takeAnswer(int tenths)
{
    m_answerable = false;
    m_timer2->setEnabled(false);
    // Read before m_rule.answer(), which moves currentItem() on; time and mark must both go to the
    // item just answered.
    const int item = m_rule.currentItem();
    TestRecord &record = testRecord();
    record.ItemTime[std::size_t(item)] = tenths;
    m_rule.answer(m_selection == itemBanks().MatrixItem[std::size_t(item)].RightAnswer);
    record.ItemMark[std::size_t(item)] = m_rule.mark(item);
    Clear_Answer_Highlights();
    m_selection = 0;
    // Tested before another pause is started, because an ended rule may stand past its last item,
    // where there is nothing to show.
    if (m_rule.ended()) {
        endTest();
        return;
    }
    m_interItemDelay->setEnabled(true);
}

// TestSeconds must be set before saving. It runs from the opening of the practice to here, so it
// includes the practice and the pauses between items. A failed save skips the thank-you screen.
void NonVerbalTestScreen::endTest()
{
    stopTimers();
    testRecord().TestSeconds = double(m_testClock.milliseconds()) / 1000.0;
    if (Save_Reasoning_Results())
        AssessmentTests::showThankYou();
    else
        AssessmentTests::backToTestsMenu();
}

// Changes only what is seen: the item clock, the warning and the time limit run on with the bar
// hidden, and Run_Test applies m_clockShown to the next item.
void NonVerbalTestScreen::Image4_Click()
{
    // The clock icon has no picture and does nothing until the practice is over.
    if (m_inPractice || hasEnded())
        return;
    m_clockShown = !m_clockShown;
    m_image4->setPicture(m_clockShown ? m_clockOn : m_clockOff);
    setBarShown(m_clockShown);
    Play_Click_Sound();
}

// Other keys are ignored so that Qt can offer them to the parent widget. For the leave key the
// timers and m_answerable go off before navigating, so ticks and clicks no longer advance the
// test.
void NonVerbalTestScreen::keyPressEvent(QKeyEvent *event)
{
    if (!AssessmentTests::isLeaveKey(*event) || hasEnded()) {
        event->ignore();
        return;
    }
    // Left with nothing saved.
    stopTimers();
    m_answerable = false;
    AssessmentTests::backToTestsMenu();
}

// Which timer is running depends on the stage, so all three are stopped.
void NonVerbalTestScreen::stopTimers()
{
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_interItemDelay->setEnabled(false);
}

// ---- pictures, bar and sounds

void NonVerbalTestScreen::setMatrix(const QString &path)
{
    // A missing picture leaves its place empty.
    m_image2->setPixmap(QPixmap(path));
}

// Button 0 shows AnswerPicture[1] and button 5 AnswerPicture[6]; slot 0 is not read.
void NonVerbalTestScreen::showAnswers(int item)
{
    const MatrixItemEntry &entry = itemBanks().MatrixItem[std::size_t(item)];
    for (int k = 0; k < m_image3.size(); ++k)
        m_image3.at(k)->setPicture(QPixmap(entry.AnswerPicture[std::size_t(k + 1)]));
}

void NonVerbalTestScreen::setBarWidth(int twips)
{
    m_shape3->resize(kivo::twipsToPixels(std::clamp(twips, 0, BarTrack)), m_shape3->height());
}

void NonVerbalTestScreen::setBarShown(bool shown)
{
    m_shape2->setVisible(shown);
    m_shape3->setVisible(shown);
}

bool NonVerbalTestScreen::speak(const QString &clip)
{
    Play_Sound(QDir(assessmentState().programFolder).filePath(QStringLiteral("Sounds/Reasoning/") + clip));
    return !hasEnded();
}

bool NonVerbalTestScreen::playSystem(const QString &file)
{
    Play_Sound(systemPath(file));
    return !hasEnded();
}

QString NonVerbalTestScreen::systemPath(const QString &file) const
{
    return QDir(assessmentState().programFolder).filePath(QStringLiteral("SYSTEM/") + file);
}
