#pragma once

#include "controls/progressbar/ProgressBarExport.h"

#include <QColor>
#include <QRect>
#include <QWidget>

namespace kivo {
class PropertyBag;
}

// The text progress bar: a filled bar inside a rectangular border with a line of text over it, and
// two thin strips that can shade the bar's top and bottom edges. It raises no events.
//
// The bar is as wide as the control times (Value - Min) / (Max - Min), kept between empty and full;
// Max equal to Min gives an empty bar. Colours are OLE colours. Font is QWidget's font, the
// text's font. Every property change is announced through propertyChanged(persisted name).
class PROGRESSBAR_EXPORT ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 FontColour READ FontColour WRITE setFontColour)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(quint32 BarColour READ BarColour WRITE setBarColour)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(quint32 BorderColour READ BorderColour WRITE setBorderColour)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Shading READ Shading WRITE setShading)

public:
    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    quint32 BackColor() const;
    void setBackColor(quint32 ole);
    quint32 FontColour() const;
    void setFontColour(quint32 ole);
    // Max, Min and Value are 16-bit integers, as stored.
    int Max() const;
    void setMax(int max); // the bar follows at the next Value, resize or load
    int Min() const;
    void setMin(int min);
    int Value() const;
    void setValue(int value);
    quint32 BarColour() const;
    void setBarColour(quint32 ole);
    QString Text() const;
    void setText(const QString &text);
    quint32 BorderColour() const;
    void setBorderColour(quint32 ole);
    // 0 no line, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 solid inside the edge.
    int BorderStyle() const;
    bool setBorderStyle(int style); // any other value is refused (false) and the old kept
    bool Shading() const;
    void setShading(bool shading);

    // The strips' colours worked out from the bar colour's stored bytes.
    static QColor darkShade(quint32 ole);
    static QColor lightShade(quint32 ole);

    // Where the bar and the strips lie now, in pixels.
    QRect barRect() const;
    QRect lightBarRect() const;
    QRect darkBarRect() const;

    void load(const kivo::PropertyBag &bag);
    void save(kivo::PropertyBag &bag) const;

    QSize sizeHint() const override;

signals:
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void announce(const QString &name);
    void computeBarWidth();
    void SetShadeColours(quint32 ole);

    quint32 m_backColor = 0x00FFFFFFu; // as designed
    quint32 m_fontColour = 0x80000012u;
    qint16 m_max = 0;
    qint16 m_min = 0;
    qint16 m_value = 0;
    quint32 m_barColour = 0x000000FFu; // red, as designed
    QString m_text;
    quint32 m_borderColour = 0x80000008u;
    int m_borderStyle = 1;
    bool m_shading = false;
    QColor m_lightColour = QColor(0, 255, 0); // until the shading colours are first set
    QColor m_darkColour = QColor(255, 0, 255);
    int m_barWidth = 0; // pixels
};
