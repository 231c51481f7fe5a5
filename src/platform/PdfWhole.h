#pragma once

#include <QString>

namespace kivo {

// Whether a PDF file holds its whole document as the writer meant it: the file ends with the end
// marker and its line end after its cross-reference table, and that table and every object it lists lie at the
// offsets it gives. A write lost on the way (a full disk, a size limit) shortens the file or shifts
// what follows it, and so fails the check. Made for our own printouts (a classic cross-reference
// table, as Qt writes); a file without one counts as not whole.
bool isWholePdf(const QString &path);

} // namespace kivo
