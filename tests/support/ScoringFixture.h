#pragma once

#include "scoring/MemoryRating.h"
#include "scoring/PersonScores.h"
#include "scoring/ReasoningLevel.h"
#include "scoring/VerbalScoring.h"
#include "scoring/WordTestRating.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace kivo {
class Connection;
}

// A working database made with the programs' own schema, holding a matrix bank with P-values,
// a norms table and persons with stored answers.
namespace scoringfixture {

// P-value of matrix item n in the fixture bank: harder items later, (60 - n) / 60.
double pValueOf(int item);
kivo::ReasoningPValues pValues();
// Norms rows for totals 0..110: centile = total, standard score = 60 + total.
kivo::VerbalNorms norms();

// Creates the file, the schema, 57 matrix items and the norms.
void createDatabase(kivo::Connection &db, const QString &path);

// The answers one person has stored; a test without a value keeps its empty row.
struct StoredAnswers
{
    std::optional<kivo::ReasoningMarks> reasoning;
    std::optional<kivo::VerbalAnswers> requested;
    std::optional<kivo::VerbalAnswers> chosen;
    std::optional<kivo::WordTestMarks> recognition;
    std::optional<kivo::WordTestMarks> construction;
    std::optional<kivo::DigitSpanAnswers> spanRequested;
    std::optional<kivo::DigitSpanAnswers> spanChosen;
};

// Registers the person (People row and empty result rows), sets the done-flags and writes the answers.
void addPerson(kivo::Connection &db, const QString &code, const QString &surname, const kivo::TestsDone &done,
               const StoredAnswers &answers);

// Answers built by rule, for tests and the benchmark.
kivo::ReasoningMarks reasoningPassedUpTo(int lastPassed); // items 6..last "P", the rest "F"
kivo::WordTestMarks wordMarks(const kivo::WordTestBlockCounts &counts);
// The sixteen right digit strings, and answers with the first `exact` items typed right.
kivo::DigitSpanAnswers spanItems();
kivo::DigitSpanAnswers spanAnswers(int exact);
// A database at `path` with `persons` persons who took all five tests (User IDs P000000 on), every
// verbal item right and the other answers drawn at random over their whole range; for the benchmarks.
void createCompleteDatabase(const QString &path, int persons);

} // namespace scoringfixture
