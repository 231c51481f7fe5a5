#pragma once

#include "assessment/wordrecognition/WordItemScreen.h"

class QLabel;
namespace kivo {
class ScreenTimer;
}

// Instruction and practice screen of word recognition: loads the bank and clears the run's record,
// speaks the instructions with a caption for each step while input is blocked, offers to repeat
// them, then gives the four practice items with spoken feedback (item 4 until it is answered
// right), prompts after 30 s without an answer, counts the practice answers and opens the test.
// F4 leaves for the tests menu with nothing saved, except while the instructions block input.
class WordRecognitionPracticeScreen : public WordItemScreen
{
    Q_OBJECT

public:
    static constexpr char kRepeatQuestion[] = "Do you want to hear the instructions again ?";
    static constexpr int IdlePromptSeconds = 30;

    explicit WordRecognitionPracticeScreen(QWidget *parent = nullptr);

    // The stored screen's handlers; tests may call them directly.
    void Timer1_Timer();
    void Timer2_Timer();
    void ResponseButton_Click(int index) override;

    int PracticeItem() const { return m_practiceItem; }

protected:
    void stopTimers() override;

private:
    void Do_Practice(int n);
    // False once the screen has ended meanwhile.
    bool Speak_Instructions();
    bool flashRightWord();

    int m_practiceItem = 0;
    int m_idleSeconds = 0;

    QLabel *m_label1 = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
};
