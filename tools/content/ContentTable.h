#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivo::content {

// One line of a tab-separated content source: its cells and where it stands, for error messages.
struct ContentRow {
    QStringList cells;
    int line = 0;
    QString cell(int i) const { return i < cells.size() ? cells.at(i) : QString(); }
};

// A content source: tab-separated cells, "#" starts a comment line, blank lines are skipped.
// Cells are trimmed; a cell holding only "-" is empty.
struct ContentTable {
    QString path;
    QList<ContentRow> rows;

    static std::optional<ContentTable> load(const QString &path, QString *error);
    QString where(const ContentRow &row) const; // "file:line"
};

// What the manifest says of one media file.
struct ManifestEntry {
    QString path;              // relative to the program folder, "/" separators
    std::optional<double> window; // longest allowed play time of a sound, in seconds
    int width = 0, height = 0; // size a picture must have; 0 when not fixed
    QString note;
};

// content/manifest: path, then a window in seconds ("6.0") or a picture size ("48x48") or "-", then a note.
std::optional<QList<ManifestEntry>> loadManifest(const QString &path, QString *error);

} // namespace kivo::content
