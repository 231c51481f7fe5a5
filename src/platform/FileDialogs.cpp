/*
 * Asks for file names through Qt's dialogs, or answers from a queue without showing one.
 * openFileName and saveFileName both go to ask(), which works on the shared DialogState.
 * setNextFileName and setScripted prepare that state, requests() reads back what was asked, and
 * clear() empties both lists.
 */
#include "platform/FileDialogs.h"
#include "platform/PathSeparators.h"

#include <QFileDialog>
#include <QQueue>

namespace kivo {

namespace {
struct DialogState
{
    bool scripted = false;
    QQueue<QString> answers;
    QList<FileDialogRequest> requests;
};

DialogState &state()
{
    static DialogState s;
    return s;
}

QString ask(const QString &kind, QWidget *parent, const QString &caption, const QString &directory,
            const QString &filter)
{
    DialogState &s = state();
    const QString dir = withForwardSlashes(directory);
    // A queued answer is enough on its own to skip the dialog; scripted mode skips it with an
    // empty queue as well and returns the empty text, as a cancelled dialog does.
    if (s.scripted || !s.answers.isEmpty()) {
        s.requests.append({kind, caption, dir, filter});
        return s.answers.isEmpty() ? QString() : s.answers.dequeue();
    }
    // Qt's own dialog: the same on every desktop, and it honours the filter list as written.
    const auto options = QFileDialog::DontUseNativeDialog;
    if (kind == QLatin1String("open"))
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
}
} // namespace

QString FileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                  const QString &filter)
{
    return ask(QStringLiteral("open"), parent, caption, directory, filter);
}

QString FileDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                  const QString &filter)
{
    return ask(QStringLiteral("save"), parent, caption, directory, filter);
}

QString FileDialogs::qtFilter(const QString &pipeFilter)
{
    // Without "|" there are no pairs to convert, so the text is returned as it is.
    if (!pipeFilter.contains(u'|'))
        return pipeFilter;
    const QStringList parts = pipeFilter.split(u'|');
    QStringList filters;
    // "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*.*)"; a last part without a
    // partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(u';', u' '); // "*.txt;*.csv" -> "*.txt *.csv"
        filters.append(parts.at(i).trimmed() + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

void FileDialogs::setNextFileName(const QString &path)
{
    state().answers.enqueue(path);
}

void FileDialogs::setScripted(bool on)
{
    state().scripted = on;
}

QList<FileDialogRequest> FileDialogs::requests()
{
    return state().requests;
}

// The scripted switch keeps its setting.
void FileDialogs::clear()
{
    state().answers.clear();
    state().requests.clear();
}

} // namespace kivo
