#pragma once

#include "platform/ScreenBase.h"

#include <memory>

class QPushButton;
class WordButtons;
struct WordRecognitionEntry;

// What the practice and test screens of word recognition share: the light-blue frame, the twenty
// word buttons, a button off the frame that holds the keyboard focus (so that no word carries a
// focus mark), and F4, which leaves for the tests menu with nothing saved. F4 pressed while the
// screen holds (a sound or a pause) leaves once the screen is idle again; while the screen blocks
// input it is dropped like any other key.
class WordItemScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    ~WordItemScreen() override;

    virtual void ResponseButton_Click(int index) = 0;

    // An item's words are on show and a click answers it.
    bool isAnswerable() const { return m_answerable; }
    const WordButtons &buttons() const { return *m_buttons; }

protected:
    // The word buttons' rows start at firstButtonTop; the focus button has its caption and place (twips).
    WordItemScreen(const char *formName, int firstButtonTop, const QString &focusCaption, int focusTop,
                   int focusWidth, QWidget *parent);

    // Hide_Words: no word on show, and no answer taken.
    void hideWords();
    // The item's words on the places the last Make_Random_Order drew, the focus off them; answers taken.
    void showWords(const WordRecognitionEntry &item);
    // Input blocked: F4 is dropped like any other key.
    void blockInput(bool blocked);
    bool isInputBlocked() const { return m_inputBlocked; }

    // The screen's timers stop before it leaves.
    virtual void stopTimers() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    bool m_answerable = false;
    std::unique_ptr<WordButtons> m_buttons;

private:
    QPushButton *m_btnFocus = nullptr;
    bool m_inputBlocked = false;
};
