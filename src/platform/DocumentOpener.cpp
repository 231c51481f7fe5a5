/*
 * Turns a path into an absolute file URL and gives it to the shared handler, or to the desktop
 * when none is set. A folder or a missing path ends as FileNotFound before either is asked.
 */
#include "platform/DocumentOpener.h"
#include "platform/PathSeparators.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace kivo {

namespace {
DocumentOpener::Handler &handler()
{
    static DocumentOpener::Handler h;
    return h;
}
} // namespace

OpenResult DocumentOpener::open(const QString &path)
{
    const QFileInfo info(withForwardSlashes(path));
    if (!info.exists() || !info.isFile())
        return OpenResult::FileNotFound;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    const bool opened = handler() ? handler()(url) : QDesktopServices::openUrl(url);
    return opened ? OpenResult::Ok : OpenResult::NoHandler;
}

void DocumentOpener::setHandler(Handler h)
{
    handler() = std::move(h);
}

void DocumentOpener::clearHandler()
{
    handler() = nullptr;
}

} // namespace kivo
