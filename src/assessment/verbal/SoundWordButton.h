#pragma once

#include <QAbstractButton>
#include <QColor>

// A word button that speaks: it shows its Caption in its ForeColor on its BackColor and plays its
// SoundDown wave file each time it is pressed, before Click (the clicked() signal) follows on the
// release. Screen readers and automation see a button named by its caption.
class SoundWordButton : public QAbstractButton
{
    Q_OBJECT

public:
    SoundWordButton(QWidget *parent, const QString &objectName);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    QString SoundDown() const { return m_soundDown; }
    void setSoundDown(const QString &path) { m_soundDown = path; }
    // OLE colours (&H00BBGGRR&).
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 ole) { m_backColor = ole; }
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 ole) { m_foreColor = ole; }
    // Draws the button again with its current caption and colours.
    void Refresh() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_soundDown;
    quint32 m_backColor = 0x00FFFFFF;
    quint32 m_foreColor = 0x00000000;
};
