#pragma once

#include <QString>

// Overwrites every `find` in source with `replacement` (the length never changes) and returns the result.
QString RemoveCharacters(QString &source, QChar find, QChar replacement);

// Closes up the first " - " of a name into "-" ("Carter - Jones" becomes "Carter-Jones").
QString Tidy_Hyphen(const QString &name);
