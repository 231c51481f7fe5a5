/*
 * Builds the thank-you picture and words in the constructor, starts a four-second single-shot
 * timer there, and lets that timer hand over to the tests menu through Navigation.
 */
#include "assessment/core/ThankYouScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QTimer>

ThankYouScreen::ThankYouScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(AssessmentTests::kThankYou));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    auto *bubble = AssessmentLook::bubbleFrame(this, "bfrThanks");

    AssessmentLook::logo(bubble, "Image1", 5400, 120);
    // The words twice, red over black, 25 twips right and 30 down: a shadowed "Thank you".
    QLabel *shadow = AssessmentLook::label(bubble, "Label2", QStringLiteral("Thank you"), 4680, 5520, 6000, 1215);
    AssessmentLook::style(shadow, QStringLiteral("Verdana"), 36, 0x00000000, true);
    shadow->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Created after the shadow, so Qt stacks it on top; swapping the two would put the black words
    // over the red ones.
    QLabel *words = AssessmentLook::label(bubble, "Label3", QStringLiteral("Thank you"), 4705, 5550, 6000, 1095);
    AssessmentLook::style(words, QStringLiteral("Verdana"), 36, 0x000000FF, true);
    words->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The screen is the timer's parent, so the timer is destroyed with it and cannot fire into a
    // deleted screen. The four seconds count from construction, not from the moment the screen
    // becomes visible.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(4000);
    connect(m_timer1, &QTimer::timeout, this, &ThankYouScreen::Timer1_Timer);
    m_timer1->start();
}

void ThankYouScreen::Timer1_Timer()
{
    m_timer1->stop();
    Navigation::show(QString::fromLatin1(AssessmentTests::kTestsMenu));
}
