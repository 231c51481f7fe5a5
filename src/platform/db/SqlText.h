#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

// Statement text with every "?name" marker (outside quotes and comments) turned into SQLite's
// ":name" form; the marker names, in order of first appearance, go to `markers`.
// A bare "?" stays positional.
QString translateMarkers(const QString &sql, QStringList *markers = nullptr);

// A table or column name in double quotes, for names that come from code.
QString quoteIdentifier(const QString &name);

} // namespace kivo
