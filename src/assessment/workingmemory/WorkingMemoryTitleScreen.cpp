/*
 * Builds the test's opening card in the constructor, a frame first and then the card on it. The
 * card's start label is the one way on that is wired here: its click shows the next form.
 */
#include "assessment/workingmemory/WorkingMemoryTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"


namespace kivo::assessment {

WorkingMemoryTitleScreen::WorkingMemoryTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    HotLabel *start = AssessmentLook::titleCard(frame, {QStringLiteral("Working Memory"), 3960,
                                                        QStringLiteral("Pictures/Screens/disc_yellow.png"), 3000, 11640,
                                                        {}});
    connect(start, &HotLabel::Click, this, &WorkingMemoryTitleScreen::HotLabel2_Click);
}

void WorkingMemoryTitleScreen::HotLabel2_Click()
{
    // The name has to match the one registerWorkingMemoryScreens gives to DigitSpanPracticeScreen.
    Navigation::show(QStringLiteral("Form46"));
}

} // namespace kivo::assessment
