#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kivo {

enum class OpenResult { Ok, FileNotFound, NoHandler };

// Opens a file with the program the desktop associates with it, as a file URL (never a shell
// line). "\" separators are accepted.
class DocumentOpener
{
public:
    static OpenResult open(const QString &path);

    // Test seam: while set, open() hands the URL of an existing file to the handler instead of
    // the desktop; the handler returns false to act as "no program for this kind of file".
    using Handler = std::function<bool(const QUrl &)>;
    static void setHandler(Handler handler);
    static void clearHandler();
};

} // namespace kivo
