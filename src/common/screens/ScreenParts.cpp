/*
 * Factory functions that give the screens' widgets a common look. Positions and sizes come in
 * twips and colours as OLE values, and both are converted here before Qt sees them. Each factory
 * creates the widget under the given parent, which then owns it, and sets the object name. Styles
 * and the event filter are made once, shared by all widgets that use them and parented to the
 * application, because a widget does not own the style set on it.
 */
#include "common/screens/ScreenParts.h"

#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/SingleLineTextBox.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace kivo::ScreenParts {

namespace {
// OLE colours hold blue, green and red from high to low byte: here FF blue, FF green and C0 red.
constexpr quint32 kLightCyan = 0x00FFFFC0;

// The application style, except that a list opens as a scrollable handful of entries below
// itself (some styles open it as tall as all its entries, running off the screen).
class HandfulListStyle : public QProxyStyle
{
public:
    // Answers just the popup question itself and leaves every other hint to the underlying style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Takes effect together with HandfulListStyle: Qt ignores the maximum for styles that answer the
// popup hint with true.
constexpr int kVisibleListEntries = 8;
} // namespace

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(kivo::twipsRect(left, top, width, height));
    // Keeps Qt from reading a text with angle brackets as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void style(QLabel *l, const QString &family, double points, quint32 oleColour, bool bold, bool italic)
{
    l->setFont(kivo::windowsFont(family, points, bold, italic));
    // The palette is copied, changed in one role and set back, so the other colours stay as they
    // were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kivo::oleColor(oleColour));
    l->setPalette(p);
}

HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 const QString &fontFamily, double points, int captionIndent, const QPixmap &picture,
                 quint32 backColour)
{
    auto *b = new HotLabel(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(kivo::windowsFont(fontFamily, points));
    b->setBackColor(backColour);
    b->setHotUnderlined(true);
    b->setHotForeColor(0x00808080);
    b->setCaptionIndent(captionIndent);
    b->setPicture(picture);
    b->setCaption(caption);
    // Sets the position alone; no width or height is passed in, unlike for the other parts.
    b->move(kivo::twipsPoint(left, top));
    return b;
}

// Gives a null picture for an empty path or a missing file, so callers can pass the result on
// without a check.
QPixmap picture(const QString &folder, const QString &relativePath)
{
    // Without this test an empty path would resolve to the folder itself, which exists.
    if (relativePath.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(relativePath);
    return QFileInfo::exists(path) ? QPixmap(path) : QPixmap();
}

namespace {

// Fills a group's inside, within its border, with the group's colour before the style draws the
// border and title; above the border (beside the title) the colour behind the group shows.
class GroupInsideFill : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QGroupBox *>(watched);
        if (box && event->type() == QEvent::Paint) {
            // Describes the box to its style as for drawing, title included, so that the style's
            // answer for the frame rectangle leaves room for the title.
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.textAlignment = box->alignment();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame
                | (box->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
            const QRect inside =
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
            QPainter painter(box);
            painter.fillRect(inside, box->palette().color(QPalette::Window));
        }
        // The base returns false, so the box still handles the paint event and draws border and
        // title over the fill.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Gives a group box the plain style and a coloured inside. It may be called again for another
// colour: Qt does not install the same filter twice on one object.
void frameLook(QGroupBox *box, quint32 oleColour)
{
    // The application style's own group box darkens its inside; the plain one does not.
    static QStyle *plain = [] {
        QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(qApp);
        return style;
    }();
    static GroupInsideFill *fill = new GroupInsideFill(qApp);
    // The factory returns null for a style it does not know; the box then keeps its present style.
    if (plain)
        box->setStyle(plain);
    // Qt's own background fill would also colour the strip beside the title, so it is off and
    // GroupInsideFill paints instead.
    box->setAutoFillBackground(false);
    box->installEventFilter(fill);
    QPalette p = box->palette();
    // GroupInsideFill reads this role at each paint.
    p.setColor(QPalette::Window, kivo::oleColor(oleColour));
    box->setPalette(p);
}

QLabel *logo(QWidget *parent, const char *name, int left, int top, const QPixmap &picture)
{
    QLabel *l = label(parent, name, QString(), left, top, 4500, 885);
    l->setPixmap(picture);
    // Stretches the picture to the fixed 4500 by 885 twips without keeping its proportions.
    l->setScaledContents(true);
    return l;
}

// Sets the bold entry font for both looks; Plain stops there and keeps the palette's colours.
void entryLook(QWidget *w, EntryLook look)
{
    w->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75, true));
    if (look == EntryLook::Plain)
        return;
    QPalette p = w->palette();
    // Text boxes draw their background with Base, while a list that cannot be edited may use
    // Button, depending on the style. Setting both serves either widget.
    p.setColor(QPalette::Base, kivo::oleColor(kLightCyan));
    p.setColor(QPalette::Button, kivo::oleColor(kLightCyan));
    w->setPalette(p);
}

QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width, int height, EntryLook look)
{
    auto *box = new kivo::SingleLineTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kivo::twipsRect(left, top, width, height));
    entryLook(box, look);
    return box;
}

// Copies the label's text as it is now, so call it after the text is set; a later change does not
// follow.
void nameByLabel(QWidget *box, QLabel *label)
{
    box->setAccessibleName(label->text());
    label->setBuddy(box);
}

QComboBox *list(QWidget *parent, const char *name, int left, int top, int width, EntryLook look)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->setGeometry(kivo::twipsRect(left, top, width, 360));
    // One style object serves all lists and lives as long as the application.
    static QStyle *handful = [] {
        QStyle *style = new HandfulListStyle;
        style->setParent(qApp);
        return style;
    }();
    combo->setStyle(handful);
    combo->setMaxVisibleItems(kVisibleListEntries);
    entryLook(combo, look);
    return combo;
}

QFrame *shape(QWidget *parent, const char *name, int left, int top, int width, int height, quint32 fill)
{
    auto *s = new QFrame(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(kivo::twipsRect(left, top, width, height));
    s->setFrameShape(QFrame::Box);
    // A QFrame does not fill its background by itself; with this it paints the Window colour set
    // below inside the box outline.
    s->setAutoFillBackground(true);
    QPalette p = s->palette();
    p.setColor(QPalette::Window, kivo::oleColor(fill));
    s->setPalette(p);
    return s;
}

} // namespace kivo::ScreenParts
