/*
 * Draws a flat word button by hand and plays its sound on the press. Caption, colours and sound
 * path are plain properties that are read when the button is painted or pressed, so they can be
 * changed between items without rebuilding the button.
 */
#include "assessment/verbal/SoundWordButton.h"

#include "common/sounds/Sounds.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"

#include <QPainter>

SoundWordButton::SoundWordButton(QWidget *parent, const QString &objectName) : QAbstractButton(parent)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus); // the screen takes the keys (F4), never a word
    setFont(kivo::windowsFont(QStringLiteral("Verdana"), 15.75));
    // Tied to pressed, not clicked, so the word is heard even if the mouse is released outside the
    // button. The path is read at each press; an empty one plays nothing.
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (!m_soundDown.isEmpty())
            Play_Sound_Async(m_soundDown);
    });
}

void SoundWordButton::setCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(caption);
}

void SoundWordButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect().adjusted(0, 0, -1, -1);
    // The colour setters only store their value, so a new colour shows at the next repaint, which
    // Refresh() requests.
    painter.fillRect(rect(), kivo::oleColor(m_backColor));
    // A raised edge, pressed in while held down.
    painter.setPen(isDown() ? QColor(64, 64, 64) : QColor(192, 192, 192));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(isDown() ? QColor(192, 192, 192) : QColor(64, 64, 64));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.setPen(kivo::oleColor(m_foreColor));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
