#include "assessment/core/AssessmentLook.h"

#include "assessment/core/AssessmentState.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>

namespace AssessmentLook {

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(kivo::twipsRect(left, top, width, height));
    l->setTextFormat(Qt::PlainText);
    return l;
}

void style(QLabel *l, const QString &family, double points, quint32 oleColour, bool bold)
{
    l->setFont(kivo::windowsFont(family, points, bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kivo::oleColor(oleColour));
    l->setPalette(p);
}

HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, int captionIndent,
                 const QString &pictureName, quint32 backColour)
{
    auto *b = new HotLabel(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 12));
    b->setBackColor(backColour);
    b->setHotUnderlined(true);
    b->setHotForeColor(0x00808080);
    b->setCaptionIndent(captionIndent);
    b->setPicture(picture(pictureName));
    b->setCaption(caption);
    b->move(kivo::twipsPoint(left, top));
    return b;
}

QPixmap picture(const QString &relativePath)
{
    if (relativePath.isEmpty())
        return {};
    const QString path = QDir(assessmentState().programFolder).filePath(relativePath);
    return QFileInfo::exists(path) ? QPixmap(path) : QPixmap();
}

void frameLook(QGroupBox *box, quint32 oleColour)
{
    // The application style's own group box darkens its inside; the plain one does not.
    static QStyle *plain = [] {
        QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(qApp);
        return style;
    }();
    if (plain)
        box->setStyle(plain);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, kivo::oleColor(oleColour));
    box->setPalette(p);
}

QLabel *logo(QWidget *parent, const char *name, int left, int top)
{
    QLabel *l = label(parent, name, QString(), left, top, 4500, 885);
    l->setPixmap(picture(QStringLiteral("Pictures/Screens/banner.png")));
    l->setScaledContents(true);
    return l;
}

} // namespace AssessmentLook
