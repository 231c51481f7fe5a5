/*
 * Shows the title card and sends its click on to the practice or the test. The same card serves
 * before and after the practice: bankLoaded is read while the screen is built, InVerbalPractice
 * only at the click. The start routine therefore has to run before this screen is created.
 */
#include "assessment/verbal/VerbalTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/verbal/VerbalItems.h"
#include "assessment/verbal/VerbalPracticeScreen.h"
#include "assessment/verbal/VerbalTestScreen.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"

#include <QTimer>

VerbalTitleScreen::VerbalTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    HotLabel *start = AssessmentLook::titleCard(frame, {QStringLiteral("Verbal Reasoning"), 3960,
                                                        QStringLiteral("Pictures/Screens/disc_purple.png"), 3000, 11760,
                                                        QStringLiteral("Pictures/Buttons/48/start.png")});
    connect(start, &HotLabel::Click, this, &VerbalTitleScreen::HotLabel2_Click);

    // A bank that could not be read has been named in a box: the test does not start.
    if (!verbalState().bankLoaded) {
        // The zero delay lets the constructor finish before the program navigates away. Tying the
        // call to this screen cancels it if the screen is destroyed first, and hasEnded covers a
        // screen already left.
        QTimer::singleShot(0, this, [this] {
            if (!hasEnded())
                AssessmentTests::backToTestsMenu();
        });
        return;
    }
    Show_Large_Cursor();
}

void VerbalTitleScreen::HotLabel2_Click()
{
    if (hasEnded())
        return;
    Navigation::show(QString::fromLatin1(verbalState().InVerbalPractice ? VerbalPracticeScreen::kFormName
                                                                                  : VerbalTestScreen::kFormName));
}
