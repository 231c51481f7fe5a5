#pragma once

#include "assessment/rules/AdaptiveRule.h"
#include "platform/ScreenBase.h"
#include "platform/TenthsTimer.h"

#include <QList>

class BubbleFrame;
class PictureButton;
class QFrame;
class QLabel;
namespace kivo {
class ScreenTimer;
}

// Test screen of the non-verbal reasoning test: a pattern with its missing piece and six pieces
// to choose from. The spoken demonstration, the untimed practice on item 0, then timed items of
// 30 seconds each with the clock bar, chosen by the adaptive rule, until the rule ends the test
// and its record is saved; F4 leaves at any time with nothing saved.
//
// Item times are taken from a monotonic clock from the moment the item is shown (tenths,
// truncated); the 100 ms ticks only look at that clock. Pictures and OK count only while an item
// is answerable: from the end of the spoken instructions for the practice, and for a timed item
// from its showing until its answer is taken, so nothing lands on an item during the pause
// before it is shown.
class NonVerbalTestScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    static constexpr char kFormName[] = "Form16";
    static constexpr int PracticeAnswer = 6; // the practice item's right place, always the sixth
    static constexpr int ItemTenths = 300;   // each timed item's time
    static constexpr int WarningTenths = 200;
    static constexpr int BarTwipsPerSecond = 150;

    explicit NonVerbalTestScreen(QWidget *parent = nullptr);
    ~NonVerbalTestScreen() override;

    // The stored screen's handlers; tests may call them directly.
    void Timer1_Timer();
    void Timer2_Timer();
    void InterItemDelay_Timer();
    void Image3_Click(int index);
    void imgOKButton_Click();
    void Image4_Click();

    // 0 when no picture is chosen, else the chosen place 1..6.
    int Selection() const { return m_selection; }
    bool isAnswerable() const { return m_answerable; }
    bool inPractice() const { return m_inPractice; }
    // The item clock now: what an answer taken now would store, in ms before truncation to tenths.
    qint64 itemMilliseconds() const { return m_itemClock.milliseconds(); }
    const kivo::assessment::AdaptiveRule &rule() const { return m_rule; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Show_Demonstration_Item(int n);
    void Run_Test(int n);
    void Highlight_Selection(int index);
    void Clear_Answer_Highlights();
    void practiceFeedback();
    void leavePractice();
    void timeOut();
    // Response_Probes and Response_MainTest: the current item's answer and time to the rule.
    void takeAnswer(int tenths);
    void endTest();
    void stopTimers();

    void setMatrix(const QString &path);
    void showAnswers(int item);
    void setBarWidth(int twips);
    void setBarShown(bool shown);
    // Plays a spoken clip of Sounds/Reasoning or a SYSTEM sound to its end; false once the screen
    // has ended meanwhile (F4 during the sound), when the caller stops.
    bool speak(const QString &clip);
    bool playSystem(const QString &file);
    QString systemPath(const QString &file) const;

    kivo::assessment::AdaptiveRule m_rule;
    kivo::TenthsTimer m_itemClock; // from the showing of the item on screen
    kivo::TenthsTimer m_testClock; // from the moment the practice can be answered
    int m_selection = 0;
    int m_practiceTries = 0;
    int m_barSeconds = 0;
    bool m_inPractice = true;
    bool m_instructionsSpoken = false;
    bool m_clockShown = true;
    bool m_answerable = false;
    bool m_warned = false;

    QLabel *m_image2 = nullptr; // the matrix
    QLabel *m_image1 = nullptr; // the practice's right answer in the matrix's corner
    BubbleFrame *m_sixPics = nullptr;
    QList<QFrame *> m_shape1;
    QList<PictureButton *> m_image3;
    PictureButton *m_okButton = nullptr;
    PictureButton *m_image4 = nullptr;
    QFrame *m_shape2 = nullptr;
    QFrame *m_shape3 = nullptr;
    QLabel *m_image7 = nullptr;
    QPixmap m_warningIcon, m_clockOn, m_clockOff;

    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
    kivo::ScreenTimer *m_interItemDelay = nullptr;
};
