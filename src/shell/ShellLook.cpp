/*
 * Builds the parts that the shell's screens share: it turns a widget into a black window and makes
 * transparent labels from twips, a font and a colour.
 */
#include "shell/ShellLook.h"

#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QWidget>

namespace shelllook {

void makeBlackScreen(QWidget *screen, const QString &objectName, const QString &caption)
{
    screen->setObjectName(objectName);
    screen->setWindowTitle(caption);
    // Changing the flags hides a widget that is already showing, so this belongs in a constructor,
    // before the screen is shown.
    screen->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without this a child widget would not paint the palette's Window colour set below.
    screen->setAutoFillBackground(true);
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00000000));
    screen->setPalette(p);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height,
              const QString &family, double points, quint32 oleColour, Qt::Alignment align, bool bold, bool italic)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(kivo::twipsRect(left, top, width, height));
    l->setFont(kivo::windowsFont(family, points, bold, italic));
    l->setAlignment(align);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kivo::oleColor(oleColour));
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace shelllook
