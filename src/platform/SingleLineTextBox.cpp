#include "platform/SingleLineTextBox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace kivo {

namespace {

bool breaksTheLine(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

void paste(QLineEdit *box, QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty())
        return; // the selection stays
    box->insert(SingleLineTextBox::oneLine(text));
}

// Takes every way in which text is pasted or dropped into the box and brings it in as one line.
class OneLineInput : public QObject
{
public:
    explicit OneLineInput(QLineEdit *box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || m_box->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonRelease: return middleRelease(static_cast<QMouseEvent *>(event));
        case QEvent::ContextMenu: return contextMenu(static_cast<QContextMenuEvent *>(event));
        case QEvent::Drop: return drop(static_cast<QDropEvent *>(event));
        default: return false;
        }
    }

private:
    bool keyPress(QKeyEvent *key)
    {
        if (!key->matches(QKeySequence::Paste))
            return false;
        // Ctrl+Shift+Insert pastes the selection on X11, as in Qt's own box.
        const bool selection = key->key() == Qt::Key_Insert
            && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        paste(m_box, selection ? QClipboard::Selection : QClipboard::Clipboard);
        key->accept();
        return true;
    }

    bool middleRelease(QMouseEvent *mouse)
    {
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        m_box->deselect(); // the press has put the cursor where the button went down
        paste(m_box, QClipboard::Selection);
        mouse->accept();
        return true;
    }

    bool contextMenu(QContextMenuEvent *event)
    {
        QMenu *menu = m_box->createStandardContextMenu();
        if (!menu)
            return false;
        // Qt's menu names its Paste by the caption alone, in the user's language.
        const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction *action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == caption) {
                disconnect(action, &QAction::triggered, m_box, nullptr);
                connect(action, &QAction::triggered, m_box, [box = m_box] { paste(box, QClipboard::Clipboard); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }

    // A drop goes on as Qt's box does it (where it lands, what it selects), with the text made one line.
    bool drop(QDropEvent *event)
    {
        const QMimeData *data = event->mimeData();
        if (!data || !data->hasText() || SingleLineTextBox::oneLine(data->text()) == data->text())
            return false;
        QMimeData line;
        line.setText(SingleLineTextBox::oneLine(data->text()));
        QDropEvent copy(event->position(), event->possibleActions(), &line, event->buttons(), event->modifiers());
        copy.setDropAction(event->dropAction());
        static_cast<QObject *>(m_box)->event(&copy); // straight to the box: this filter has it already
        event->setDropAction(copy.dropAction());
        event->setAccepted(copy.isAccepted());
        return true;
    }

    QLineEdit *m_box;
};

} // namespace

SingleLineTextBox::SingleLineTextBox(QWidget *parent) : QLineEdit(parent)
{
    adopt(this);
}

void SingleLineTextBox::adopt(QLineEdit *box)
{
    static const char adopted[] = "kivoOneLineInput";
    if (!box || box->property(adopted).toBool())
        return;
    box->setProperty(adopted, true);
    box->installEventFilter(new OneLineInput(box));
}

QString SingleLineTextBox::oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue; // CR LF is one line break
        line += breaksTheLine(text.at(i)) ? QLatin1Char(' ') : text.at(i);
    }
    return line;
}

} // namespace kivo
