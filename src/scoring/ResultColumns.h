#pragma once

#include "scoring/MemoryRating.h"
#include "scoring/ReasoningLevel.h"
#include "scoring/VerbalScoring.h"
#include "scoring/WordTestRating.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace kivo {

class Recordset;

// The columns of the result tables that the scoring reads, and the conversion of one stored row into
// the in-memory answers. Shared by the one-person loaders and the batch.
namespace resultcolumns {

// Column names from a prefix and the item numbers first..last as decimal text: "Item_7", "T12".
QStringList numberedColumns(const QString &prefix, int first, int last);

QStringList reasoningColumns();     // Item_6 .. Item_56
QStringList verbalColumns();        // Requested1 .. Requested102, Chosen1 .. Chosen102
QStringList wordTestColumns();      // R1 .. R48
QStringList digitSpanColumns();     // R1 .. R16, C1 .. C16

// "SELECT StudentCode, <columns> FROM <table>" (names quoted); `where` is appended as given.
QString selectFrom(const QString &table, const QStringList &columns, const QString &where);

// The fields of the current row, in the order of `columns`.
QVariantList currentRow(const Recordset &rows, const QStringList &columns);

// Each returns no value when the row holds no answer at all (every cell null or empty).
std::optional<ReasoningMarks> reasoningFromRow(const QVariantList &row);
bool verbalFromRow(const QVariantList &row, VerbalAnswers &requested, VerbalAnswers &chosen);
std::optional<WordTestMarks> wordTestFromRow(const QVariantList &row);
bool digitSpanFromRow(const QVariantList &row, DigitSpanAnswers &requested, DigitSpanAnswers &chosen);

} // namespace resultcolumns
} // namespace kivo
