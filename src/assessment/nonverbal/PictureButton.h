#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A picture that is clicked like a button: the answer pictures, the OK button and the clock icon of
// the matrix test. It shows its picture scaled to its size, or its pressed picture while the mouse
// button is held down on it (when it has one). Screen readers and automation see a button named by
// its accessible name ("OK", "Answer 1", ...). A null picture leaves the place empty; an empty
// place still takes clicks, as the stored screen's picture controls do.
class PictureButton : public QAbstractButton
{
    Q_OBJECT

public:
    PictureButton(QWidget *parent, const char *objectName, const QString &accessibleName);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setPressedPicture(const QPixmap &picture);
    // What is drawn now: the pressed picture while held down, else the picture.
    QPixmap shownPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_pressed;
};
