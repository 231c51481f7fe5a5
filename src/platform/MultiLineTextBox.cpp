#include "platform/MultiLineTextBox.h"

#include <QMimeData>

namespace kivo {

namespace {
bool holdsSomething(const QMimeData *source)
{
    return source && !source->formats().isEmpty();
}
} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget *parent) : QPlainTextEdit(parent) {}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste comes here: the keys, the context menu, the middle button and a drop.
void MultiLineTextBox::insertFromMimeData(const QMimeData *source)
{
    if (holdsSomething(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace kivo
