#pragma once

#include "controls/bubbleframe/BubbleFrameExport.h"

#include <QImage>
#include <QWidget>

namespace kivo {
class PropertyBag;
}

// A container panel whose four corners are rounded off: at each corner a few pixels are
// transparent, neither drawn nor hit by the mouse, so the screen behind shows and takes clicks
// there. Controls placed inside it are its children. It passes on the clicks, keys and mouse
// movements that reach its own surface (not those of the controls inside it).
//
// Colours are OLE colours; mouse positions in the events are in twips. Every property change is
// announced through propertyChanged(persisted name). Enabled and Font are QWidget's own.
class BUBBLEFRAME_EXPORT BubbleFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)

public:
    explicit BubbleFrame(QWidget *parent = nullptr);
    ~BubbleFrame() override;

    quint32 BackColor() const;
    void setBackColor(quint32 ole);
    // Kept and saved; nothing in the panel draws with it.
    quint32 ForeColor() const;
    void setForeColor(quint32 ole);
    bool Enabled() const;
    // Repaints the panel at once.
    void Refresh();

    // Corner image 1 top left, 2 top right, 3 bottom left, 4 bottom right: 16 x 16, white, black
    // where the square lies outside the rounded corner. A null image for any other index.
    static QImage cornerImage(int index);
    // The panel's shape as last composed: black pixels are transparent.
    QImage maskPicture() const;

    void load(const kivo::PropertyBag &bag);
    void save(kivo::PropertyBag &bag) const;

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    // Key codes are the Windows virtual-key numbers; Shift 1 Shift, 2 Ctrl, 4 Alt. Only while the
    // panel itself has the keyboard focus.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    // Button 1 left, 2 right, 4 middle; X, Y in twips.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void announce(const QString &name);
    void roundCorners();
    bool onOwnSurface(const QPointF &pos) const;

    quint32 m_backColor = 0x8000000Fu; // button face until a property is read
    quint32 m_foreColor = 0x80000012u; // button text
    QImage m_maskPicture;
    bool m_pressed = false;
    bool m_afterDoubleClick = false;
};
