#pragma once

#include "assessment/rules/DigitEntry.h"
#include "platform/ScreenBase.h"

class QLabel;
class QPushButton;

namespace kivo::assessment {

// What the digit span's practice and test screens share: the light-blue frame, the red ready
// circle, the display of typed digits in its yellow rim, the off-screen accept control that holds
// the keyboard focus, and the keyboard entry (DigitEntry) with its key click.
//
// Every key reaches the accept control (Command3_KeyDown). Keys pressed while the screen speaks or
// pauses are kept and handed on in order once it is idle again. Digits and deletion are taken at
// any time, with their click and on the display; the typed answer starts afresh when an answer
// window opens. Enter and Space accept only inside an answer window (acceptsAnswer()), so that
// nothing answers an item before it is spoken; F4 leaves at any time.
class DigitSpanScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    // `display` is the display's place and size in twips (left, top, width, height); its yellow rim
    // lies 120 twips round it. `acceptPlace` is the accept control's, off the screen.
    DigitSpanScreen(const QString &formName, const QRect &display, const QString &acceptCaption,
                    const QRect &acceptPlace, QWidget *parent = nullptr);
    ~DigitSpanScreen() override;

    // The keyboard entry: a digit, deletion, accept (Enter or Space) or leave (F4).
    void Command3_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The accept control pressed (Enter or Space).
    virtual void Command3_Click() = 0;

    const QString &typedAnswer() const { return m_entry.typed(); }
    QString displayText() const;

protected:
    // F4: leave without saving.
    virtual void leave() = 0;
    // Whether Enter and Space accept now (an answer is awaited).
    virtual bool acceptsAnswer() const = 0;

    void Enter_Digit(int digit);
    void Delete_Last_Digit();
    void DisplayDigit(int digit, int totaldigits);
    void ClearPhoneDisplay();
    void ShowReady();
    void UnShowReady();
    // The display and its rim, shown or hidden together.
    void showDisplay(bool on);
    void clearTypedAnswer() { m_entry.clear(); }
    void focusAcceptControl();
    static QString soundFile(const QString &name);

    QWidget *m_readyCircle;   // Shape1
    QWidget *m_displayFrame;  // Shape2
    QLabel *m_display;        // Label1
    QPushButton *m_accept;    // Command3

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fitDisplay();

    DigitEntry m_entry;
};

} // namespace kivo::assessment
