/*
 * Shows a title card whose start label leads, through HotLabel2_Click and Navigation, to the test
 * screen named by NonVerbalTestScreen::kFormName.
 */
#include "assessment/nonverbal/ReasoningTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "assessment/nonverbal/NonVerbalTestScreen.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"


ReasoningTitleScreen::ReasoningTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    HotLabel *start = AssessmentLook::titleCard(frame, {QStringLiteral("Reasoning"), 3990,
                                                        QStringLiteral("Pictures/Screens/disc_purple.png"), 4440, 10200,
                                                        {}});
    connect(start, &HotLabel::Click, this, &ReasoningTitleScreen::HotLabel2_Click);

    // Undoes any earlier hiding of the pointer, since the taker needs it to click the start label.
    Show_Large_Cursor();
}

void ReasoningTitleScreen::HotLabel2_Click()
{
    // A further click after the screen has ended must not open the test again.
    if (hasEnded())
        return;
    // Hidden before the switch, since the test screen keeps the pointer away until its practice
    // can be answered.
    Hide_Cursor();
    Navigation::show(QString::fromLatin1(NonVerbalTestScreen::kFormName));
}
