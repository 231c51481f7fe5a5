/*
 * Shows the title card of word recognition and settles the answer time for the sitting. The
 * constructor builds the card and sets the limit from the test mode; a click on the start label
 * then opens the practice screen.
 */
#include "assessment/wordrecognition/WordRecognitionTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "assessment/wordrecognition/WordRecognition.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/TaskBar.h"

#include <QLabel>

WordRecognitionTitleScreen::WordRecognitionTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(WordRecognition::kTitleCard));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);
    HotLabel *start = AssessmentLook::titleCard(frame, {QStringLiteral("Word Recognition"), 3990,
                                                        QStringLiteral("Pictures/Screens/disc_green.png"), 3000, 11760,
                                                        {}});
    QLabel *warning = AssessmentLook::label(frame, "Label2", QString(), 2640, 6720, 9975, 855);
    AssessmentLook::style(warning, QStringLiteral("Calibri"), 15.75, 0x000000FF, true);
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);

    // The click on the start label is the one way on from this card that is set up here.
    connect(start, &HotLabel::Click, this, &WordRecognitionTitleScreen::HotLabel2_Click);

    // Load: the large pointer; the answer time, and its warning when it is the short one.
    Show_Large_Cursor();
    const QString mode = assessmentState().TestMode;
    // Kept in the shared sitting, where the test screen reads it later, so it has to be set before
    // the test opens.
    WordRecognition::sitting.setWordTimeLimit(WordRecognition::sitting.timeLimitFor(mode));
    // The label was made with no text and stays blank in the other modes.
    if (isFastMode(mode))
        warning->setText(QString::fromLatin1(kWarning));
}

void WordRecognitionTitleScreen::HotLabel2_Click()
{
    if (hasEnded())
        return;
    Navigation::show(QString::fromLatin1(WordRecognition::kPracticeScreen));
}
