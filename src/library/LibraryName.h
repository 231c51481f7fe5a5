#pragma once

#include <QString>

namespace kivo {

// The program part of this library's trace lines.
inline const QString libraryName = QStringLiteral("VamorResearchLibrary");

} // namespace kivo
