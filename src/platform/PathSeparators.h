#pragma once

#include <QString>

namespace kivo {

// Paths from settings files, connection strings and item banks may use "\" as their separator:
// here every "\" becomes "/".
inline QString withForwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace kivo
