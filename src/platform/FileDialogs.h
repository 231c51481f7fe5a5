#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kivo {

// What a file dialog was asked to show.
struct FileDialogRequest
{
    QString kind; // "open" | "save"
    QString caption;
    QString directory;
    QString filter;
};

// File-open and file-save dialogs. They return the chosen path, or an empty text on Cancel.
// Test seam: setNextFileName() queues the answer of the next dialog ("" = Cancel); in scripted
// mode a dialog without a queued answer is cancelled. Every dialog is recorded.
class FileDialogs
{
public:
    static QString openFileName(QWidget *parent, const QString &caption, const QString &directory = {},
                                const QString &filter = {});
    static QString saveFileName(QWidget *parent, const QString &caption, const QString &directory = {},
                                const QString &filter = {});

    // "Text (.txt)|*.txt|Comma Separated (.csv)|*.csv" -> "Text (.txt) (*.txt);;Comma Separated (.csv) (*.csv)".
    // Text without "|" is taken as a Qt filter already and returned unchanged.
    static QString qtFilter(const QString &pipeFilter);

    static void setNextFileName(const QString &path);
    static void setScripted(bool on);
    static QList<FileDialogRequest> requests();
    static void clear(); // requests and queued answers
};

} // namespace kivo
