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

} // namespace AssessmentLook
