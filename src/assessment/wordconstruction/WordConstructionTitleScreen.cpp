/*
 * Builds the title card and settles the answer time before the practice begins. The constructor
 * lays out the logo, title, discs, warning and start label, then reads the test mode and stores
 * the matching limit in the shared sitting. The test screen later reads its limit from there, so
 * this card has to come before it. A click on the start label opens the practice screen.
 */
#include "assessment/wordconstruction/WordConstructionTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "assessment/wordconstruction/WordConstruction.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"

#include <QLabel>

WordConstructionTitleScreen::WordConstructionTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(WordConstruction::kTitleCard));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    AssessmentLook::logo(frame, "Image1", 5400, 240);

    QLabel *title =
        AssessmentLook::label(frame, "Label1(3)", QStringLiteral("Word Construction"), 3480, 5310, 8400, 1335);
    AssessmentLook::style(title, QStringLiteral("Verdana"), 36, 0x00000000, true);
    title->setAlignment(Qt::AlignCenter);

    const QPixmap disc = AssessmentLook::picture(QStringLiteral("Pictures/Screens/disc_red.png"));
    // The discs lie evenly about the frame's middle at 7680: with a width of 720 their centres are
    // at 3120 and 12240, each 4560 away.
    for (auto [name, left] : {std::pair{"Image2(0)", 2760}, std::pair{"Image2(1)", 11880}}) {
        QLabel *picture = AssessmentLook::label(frame, name, QString(), left, 5400, 720, 720);
        picture->setPixmap(disc);
        // Fits the picture to the label, whatever the size of the file.
        picture->setScaledContents(true);
    }

    // Created without text, so nothing shows here unless the mode turns out to be the fast one.
    QLabel *warning = AssessmentLook::label(frame, "Label2", QString(), 2640, 6600, 9975, 855);
    AssessmentLook::style(warning, QStringLiteral("Calibri"), 15.75, 0x000000FF, true);
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);

    HotLabel *start =
        AssessmentLook::button(frame, "HotLabel2", QStringLiteral("Click here to start"), 6240, 10560, 150, QString());
    connect(start, &HotLabel::Click, this, &WordConstructionTitleScreen::HotLabel2_Click);

    // Load: the large pointer; the answer time, and its warning when it is the short one.
    Show_Large_Cursor();
    const QString mode = assessmentState().TestMode;
    // In tenths of a second: 60 in the fast mode, 300 otherwise.
    WordConstruction::sitting.setWordTimeLimit(WordConstruction::sitting.timeLimitFor(mode));
    if (isFastMode(mode))
        warning->setText(QString::fromLatin1(kWarning));
}

void WordConstructionTitleScreen::HotLabel2_Click()
{
    // A click that arrives after the screen has ended must not open the practice screen.
    if (hasEnded())
        return;
    Navigation::show(QString::fromLatin1(WordConstruction::kPracticeScreen));
}
