/*
 * Builds the opening card of the verbal reasoning test, and turns back to the tests menu if the
 * item bank is not loaded. The bank flag in verbalState() is read once, while the card is built,
 * so loading has to be finished by then. With a loaded bank the card waits for its start button,
 * which leads to the practice or the test screen.
 */
#include "assessment/tests/verbal/VerbalTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/tests/verbal/VerbalItems.h"
#include "assessment/tests/verbal/VerbalPracticeScreen.h"
#include "assessment/tests/verbal/VerbalTestScreen.h"
#include "controls/hotlabel/HotLabel.h"

#include <QTimer>

VerbalTitleScreen::VerbalTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AssessmentLook::logo(frame, "Image1", 5400, 240);

    QLabel *caption =
        AssessmentLook::label(frame, "Label1(3)", QStringLiteral("Verbal Reasoning"), 3960, 5310, 7440, 1335);
    AssessmentLook::style(caption, QStringLiteral("Verdana"), 36, 0x00000000, true);
    caption->setAlignment(Qt::AlignCenter);

    const QPixmap disc = AssessmentLook::picture(QStringLiteral("Pictures/Screens/disc_purple.png"));
    for (auto [name, left] : {std::pair{"Image2(0)", 3000}, std::pair{"Image2(1)", 11760}}) {
        QLabel *picture = AssessmentLook::label(frame, name, QString(), left, 5400, 720, 720);
        picture->setPixmap(disc);
        picture->setScaledContents(true);
    }

    HotLabel *start = AssessmentLook::button(frame, "HotLabel2", QStringLiteral("Click here to start"), 6240, 10560,
                                             150, QStringLiteral("Pictures/Buttons/48/start.png"));
    connect(start, &HotLabel::Click, this, &VerbalTitleScreen::HotLabel2_Click);

    // A bank that could not be read has been named in a box: the test does not start.
    if (!verbalState().bankLoaded) {
        // Leaving waits for the event loop, because the screen is still inside its constructor
        // here. With this as the timer's context, the call is dropped if the screen is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // The screen may have ended before the timer fires; a second departure would then
            // disturb whatever is on show.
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
    // The practice flag is read at the click, not when the card is built, so a change made in
    // between still counts.
    AssessmentNavigation::show(QString::fromLatin1(verbalState().InVerbalPractice ? VerbalPracticeScreen::kFormName
                                                                                  : VerbalTestScreen::kFormName));
}
