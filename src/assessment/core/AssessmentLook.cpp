/*
 * Builds the shared pieces of the assessment screens by passing fixed fonts, sizes and colours to
 * kivo::ScreenParts. Pictures are looked up through picture(), which joins a relative path to the
 * program folder in the shared state, so that folder must be set before a screen is built.
 * titleCard puts the other helpers together into a whole card and hands back its start button
 * unconnected.
 */
#include "assessment/core/AssessmentLook.h"

#include "assessment/core/AssessmentState.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "platform/ScreenBase.h"
#include "platform/Twips.h"

namespace AssessmentLook {

HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, int captionIndent,
                 const QString &pictureName, quint32 backColour)
{
    return kivo::ScreenParts::button(parent, name, caption, left, top, QStringLiteral("Verdana"), 12, captionIndent,
                                     picture(pictureName), backColour);
}

QPixmap picture(const QString &relativePath)
{
    return kivo::ScreenParts::picture(assessmentState().programFolder, relativePath);
}

BubbleFrame *bubbleFrame(kivo::ScreenBase *screen, const char *name)
{
    // Made without a parent; adoptFrame then hands it to the screen, after its name, colour and
    // size are set.
    auto *frame = new BubbleFrame;
    frame->setObjectName(QString::fromLatin1(name));
    frame->setBackColor(0x00FFFFFF);
    frame->resize(kivo::twipsSize(15360, 11520));
    screen->adoptFrame(frame);
    return frame;
}

QLabel *logo(QWidget *parent, const char *name, int left, int top)
{
    return kivo::ScreenParts::logo(parent, name, left, top, picture(QStringLiteral("Pictures/Screens/banner.png")));
}

HotLabel *titleCard(QWidget *frame, const TitleCard &card)
{
    logo(frame, "Image1", 5400, 240);

    QLabel *caption = label(frame, "Label1(3)", card.caption, card.captionLeft, 5310, 7440, 1335);
    style(caption, QStringLiteral("Verdana"), 36, 0x00000000, true);
    caption->setAlignment(Qt::AlignCenter);

    // Loaded once and shared by both places.
    const QPixmap disc = picture(card.disc);
    for (auto [name, left] : {std::pair{"Image2(0)", card.leftDisc}, std::pair{"Image2(1)", card.rightDisc}}) {
        QLabel *place = label(frame, name, QString(), left, 5400, 720, 720);
        place->setPixmap(disc);
        // Stretches the picture to its place of 720 twips, half an inch, whatever its own pixel
        // size.
        place->setScaledContents(true);
    }

    return button(frame, "HotLabel2", QStringLiteral("Click here to start"), 6240, 10560, 150, card.startPicture);
}

} // namespace AssessmentLook
