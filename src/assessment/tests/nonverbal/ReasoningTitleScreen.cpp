/*
 * Builds the opening card of the reasoning test and moves on when its start button is clicked. The
 * constructor lays out the card, connects the button and shows the large cursor; the click handler
 * hides the cursor and opens the test screen directly, with no practice screen between.
 */
#include "assessment/tests/nonverbal/ReasoningTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "assessment/tests/nonverbal/NonVerbalTestScreen.h"
#include "controls/hotlabel/HotLabel.h"

#include <QLabel>

ReasoningTitleScreen::ReasoningTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AssessmentLook::logo(frame, "Image1", 5400, 240);

    QLabel *caption = AssessmentLook::label(frame, "Label1(3)", QStringLiteral("Reasoning"), 3990, 5310, 7440, 1335);
    AssessmentLook::style(caption, QStringLiteral("Verdana"), 36, 0x00000000, true);
    caption->setAlignment(Qt::AlignCenter);

    const QPixmap disc = AssessmentLook::picture(QStringLiteral("Pictures/Screens/disc_purple.png"));
    // Name and left edge vary while top and size are shared, so the two discs stay level on either
    // side of the caption.
    for (auto [name, left] : {std::pair{"Image2(0)", 4440}, std::pair{"Image2(1)", 10200}}) {
        QLabel *picture = AssessmentLook::label(frame, name, QString(), left, 5400, 720, 720);
        picture->setPixmap(disc);
        picture->setScaledContents(true);
    }

    HotLabel *start = AssessmentLook::button(frame, "HotLabel2", QStringLiteral("Click here to start"), 6240, 10560,
                                             150, QString());
    connect(start, &HotLabel::Click, this, &ReasoningTitleScreen::HotLabel2_Click);

    Show_Large_Cursor();
}

void ReasoningTitleScreen::HotLabel2_Click()
{
    // A click that arrives after the screen has ended must not open the test.
    if (hasEnded())
        return;
    Hide_Cursor();
    AssessmentNavigation::show(QString::fromLatin1(NonVerbalTestScreen::kFormName));
}
