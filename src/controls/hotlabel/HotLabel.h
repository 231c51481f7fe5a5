#pragma once

#include "controls/hotlabel/HandCursor.h"
#include "controls/hotlabel/HotLabelExport.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace kivo {
class PropertyBag;
}

// The hot-label button: a picture with a caption to its right. While the pointer is over the
// picture or the caption the caption shows its hot colour (and underline, when set) and the pointer
// becomes a hand; a click raises Click. The control always takes the size of its content: picture,
// CaptionIndent, caption. It has no keyboard operation.
//
// Colours are OLE colours (&H00BBGGRR, or &H800000nn for a system colour); CaptionIndent is in
// twips. Every property change is announced through propertyChanged(persisted name).
class HOTLABEL_EXPORT HotLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int CaptionIndent READ CaptionIndent WRITE setCaptionIndent)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool HotUnderlined READ HotUnderlined WRITE setHotUnderlined)
    Q_PROPERTY(quint32 HotForeColor READ HotForeColor WRITE setHotForeColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int HotCursorType READ HotCursorType WRITE setHotCursorType)

public:
    explicit HotLabel(QWidget *parent = nullptr);
    ~HotLabel() override;

    QString Caption() const;
    void setCaption(const QString &caption);
    QPixmap Picture() const;
    void setPicture(const QPixmap &picture); // a null pixmap: no picture
    int CaptionIndent() const;
    // 16-bit, may be negative (the caption then overlaps the picture); a value outside the 16-bit
    // range is refused (false) and the old kept.
    bool setCaptionIndent(int twips);
    // Enabled is QWidget's own (setEnabled / isEnabled); Font is QWidget's font, the caption's font.
    bool Enabled() const;
    quint32 BackColor() const;
    void setBackColor(quint32 ole);
    bool HotUnderlined() const;
    void setHotUnderlined(bool underlined);
    quint32 HotForeColor() const;
    void setHotForeColor(quint32 ole);
    quint32 ForeColor() const;
    void setForeColor(quint32 ole);
    int HotCursorType() const;
    // Takes ctStandardCursor or ctColourCursor; any other value is refused (false) and the old kept.
    bool setHotCursorType(int type);

    // Places picture and caption and sizes the control to them.
    void ArrangeControls();

    // The host's saved screen: load reads every property (absent ones take their defaults);
    // save writes those that differ from their defaults.
    void load(const kivo::PropertyBag &bag);
    void save(kivo::PropertyBag &bag) const;

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X, Y in twips on the caption.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseIn();
    void MouseOut();
    // A property of this persisted name has changed.
    void propertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Part { None, Caption, Picture };

    void announce(const QString &name);
    void showHotLook();
    void showNormalLook();
    void setCaptionUnderline(bool underlined);
    void setCaptionColour(quint32 ole);
    void beginDrag(Part part);
    void turnHot(Part part); // hot look, drag begun, MouseIn
    void endDrag();
    void drop(Part target);
    void applyHotCursor();
    void raiseClickFromAccessibility();
    QWidget *partWidget(Part part) const;

    QLabel *m_lblCaption;
    QWidget *m_imgPicture;
    QPixmap m_picture;
    int m_captionIndent = 0;
    quint32 m_backColor = 0x8000000Fu;
    bool m_hotUnderlined = false;
    quint32 m_hotForeColor = 0;
    quint32 m_foreColor = 0;
    int m_hotCursorType = ctStandardCursor;
    Part m_dragging = Part::None; // the constituent that follows the pointer with the hand
    bool m_pressContinues = false; // the press now down continues a click sequence: no click
    bool m_arranging = false;

    friend class HotLabelAccessible;
};
