/*
 * Builds the opening card of the working memory test and leads from its start button to the
 * practice screen. All the work is done in the constructor; afterwards the card only waits for the
 * click, and it keeps no state of its own.
 */
#include "assessment/tests/workingmemory/WorkingMemoryTitleScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "controls/hotlabel/HotLabel.h"

#include <QLabel>

namespace kivo::assessment {

WorkingMemoryTitleScreen::WorkingMemoryTitleScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AssessmentLook::logo(frame, "Image1", 5400, 240);
    const QPixmap disc = AssessmentLook::picture(QStringLiteral("Pictures/Screens/disc_yellow.png"));
    // The first pass makes Image2(0) at 3000, left of the title, and the second Image2(1) at
    // 11640, right of it. The text behind qPrintable is a temporary that lives only until the
    // label call returns.
    for (int i = 0; i < 2; ++i) {
        QLabel *place = AssessmentLook::label(frame, qPrintable(QStringLiteral("Image2(%1)").arg(i)), QString(),
                                              i == 0 ? 3000 : 11640, 5400, 720, 720);
        place->setPixmap(disc);
        place->setScaledContents(true);
    }
    QLabel *title =
        AssessmentLook::label(frame, "Label1(3)", QStringLiteral("Working Memory"), 3960, 5310, 7440, 1335);
    AssessmentLook::style(title, QStringLiteral("Verdana"), 36, 0x00000000, true);
    title->setAlignment(Qt::AlignCenter);

    HotLabel *start = AssessmentLook::button(frame, "HotLabel2", QStringLiteral("Click here to start"), 6240, 10560,
                                             150, QString());
    connect(start, &HotLabel::Click, this, &WorkingMemoryTitleScreen::HotLabel2_Click);
}

void WorkingMemoryTitleScreen::HotLabel2_Click()
{
    // This key must be registered before the click; registerWorkingMemoryScreens does that.
    AssessmentNavigation::show(QStringLiteral("Form46"));
}

} // namespace kivo::assessment
