#pragma once

#include <QFont>
#include <QString>

namespace kivo {

// The installed family that stands in for a Windows font family (Verdana, Arial, MS Sans Serif,
// Microsoft Sans Serif, Calibri, Tahoma, Times New Roman, Courier New). Names match without regard
// to case; any other family is returned unchanged.
QString fontFamilyFor(const QString &windowsFamily);

// A font as the stored screens describe it: a Windows family and a size in points. A Windows family
// carries its stand-ins in order (families()), and the first installed one is drawn.
QFont windowsFont(const QString &family, double pointSize, bool bold = false, bool italic = false);

} // namespace kivo
