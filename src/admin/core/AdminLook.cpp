#include "admin/core/AdminLook.h"

#include "admin/core/AdminState.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

namespace AdminLook {

namespace {

constexpr int kFrameWidth = 15360;  // twips
constexpr int kFrameHeight = 11520;

// Keeps the frame centred on its screen.
class Centerer : public QObject
{
public:
    Centerer(QWidget *screen, QFrame *frame) : QObject(frame), m_screen(screen), m_frame(frame)
    {
        screen->installEventFilter(this);
        center();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            center();
        return false;
    }

private:
    void center()
    {
        m_frame->move((m_screen->width() - m_frame->width()) / 2, (m_screen->height() - m_frame->height()) / 2);
    }
    QWidget *m_screen;
    QFrame *m_frame;
};

} // namespace

QFrame *makeScreen(QWidget *screen)
{
    screen->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    screen->setAutoFillBackground(true);
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00E0E0E0));
    screen->setPalette(p);

    auto *frame = new QFrame(screen);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    QPalette fp = frame->palette();
    fp.setColor(QPalette::Window, kivo::oleColor(0x00FFFFFF));
    fp.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(fp);
    frame->resize(kivo::twipsSize(kFrameWidth, kFrameHeight));
    new Centerer(screen, frame);
    return frame;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(kivo::twipsRect(left, top, width, height));
    l->setTextFormat(Qt::PlainText);
    return l;
}

void style(QLabel *l, const QString &family, double points, quint32 oleColour, bool bold, bool italic)
{
    l->setFont(kivo::windowsFont(family, points, bold, italic));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kivo::oleColor(oleColour));
    l->setPalette(p);
}

QLabel *hintLine(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QLabel *l = label(parent, name, QString(), left, top, width, height);
    style(l, QStringLiteral("Microsoft Sans Serif"), 9.75, 0x00000000);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00C0FFFF));
    l->setPalette(p);
    l->setMouseTracking(true);
    return l;
}

HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, double points,
                 int captionIndent, const QString &pictureName, const QString &fontFamily)
{
    auto *b = new HotLabel(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(kivo::windowsFont(fontFamily, points));
    b->setBackColor(0x00FFFFFF);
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
    const QString path = QDir(adminState().programFolder).filePath(relativePath);
    return QFileInfo::exists(path) ? QPixmap(path) : QPixmap();
}

QLabel *banner(QWidget *parent, const char *name)
{
    QLabel *l = label(parent, name, QString(), 5400, 120, 4500, 885);
    l->setPixmap(picture(QStringLiteral("Pictures/logos/banner.png")));
    l->setScaledContents(true);
    return l;
}

} // namespace AdminLook
