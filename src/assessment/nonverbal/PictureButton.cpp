/*
 * Adds a normal and an optional pressed picture to QAbstractButton, which supplies the click
 * handling, and paints whichever shownPicture() picks from the button's down state.
 */
#include "assessment/nonverbal/PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(QWidget *parent, const char *objectName, const QString &accessibleName)
    : QAbstractButton(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::NoFocus); // the screen takes the keys (F4), never a picture
    // Repaints on both changes because the picture depends on isDown(); qOverload<> selects the
    // update() that takes no arguments.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void PictureButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureButton::setPressedPicture(const QPixmap &picture)
{
    m_pressed = picture;
    update();
}

QPixmap PictureButton::shownPicture() const
{
    return isDown() && !m_pressed.isNull() ? m_pressed : m_picture;
}

QSize PictureButton::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size();
}

// Stretches the picture to the whole widget without keeping its proportions, so the geometry
// should match the picture's shape.
void PictureButton::paintEvent(QPaintEvent *)
{
    const QPixmap shown = shownPicture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), shown);
}
