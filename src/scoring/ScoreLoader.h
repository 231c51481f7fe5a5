#pragma once

#include "scoring/MemoryRating.h"
#include "scoring/PersonScores.h"
#include "scoring/ReasoningLevel.h"
#include "scoring/VerbalScoring.h"
#include "scoring/WordTestRating.h"

#include <QString>

#include <optional>

namespace kivo {

class Connection;

// The tables every scoring reads besides the person's own rows: the matrix items' P-values and the
// verbal norms. Read once and passed on; both are read-only banks.
struct ScoringTables
{
    ReasoningPValues pValues{};
    VerbalNorms norms;
};

// `P_Value` of the first 57 rows of `Reasoning_Items` in table order (row n is item n - 1). A bank with
// fewer rows, or a value that is not a number, throws DbError: no level can be trusted without it.
ReasoningPValues Load_Reasoning_PValues(Connection &db);
// Every row of `Age16_Norms` in table order.
VerbalNorms loadVerbalNorms(Connection &db);
ScoringTables loadScoringTables(Connection &db);

// A person's stored answers. A test whose row is missing, or whose row holds no answer at all, has no
// value here and is scored as not taken.
struct PersonResults
{
    std::optional<ReasoningMarks> reasoning;
    std::optional<VerbalAnswers> verbalRequested;
    std::optional<VerbalAnswers> verbalChosen;
    std::optional<WordTestMarks> recognition;
    std::optional<WordTestMarks> construction;
    std::optional<DigitSpanAnswers> spanRequested;
    std::optional<DigitSpanAnswers> spanChosen;
};

// Single-test readers by User ID (the User ID is a bound value).
std::optional<ReasoningMarks> loadReasoningMarks(Connection &db, const QString &studentCode);
bool loadVerbalAnswers(Connection &db, const QString &studentCode, VerbalAnswers &requested, VerbalAnswers &chosen);
std::optional<WordTestMarks> loadWordRecognitionMarks(Connection &db, const QString &studentCode);
std::optional<WordTestMarks> loadWordConstructionMarks(Connection &db, const QString &studentCode);
bool loadDigitSpanAnswers(Connection &db, const QString &studentCode, DigitSpanAnswers &requested,
                          DigitSpanAnswers &chosen);

// The rows of the tests whose done-flag is set; nothing else is read.
PersonResults loadPersonResults(Connection &db, const QString &studentCode, const TestsDone &done);

// What was scored: a done-flag whose row is missing or empty counts as 0 here.
TestsDone testsScored(const PersonResults &results, const TestsDone &done);

// The two categories and three ratings of the tests scored (0 for the others); nothing more.
PersonScores testResultScores(const PersonResults &results, const TestsDone &scored, const ScoringTables &tables);

// The five results of the tests done, then rule category, probability (as computed, also for a partly
// tested person) and colour names. Reads nothing and writes nothing.
PersonScores scorePersonResults(const PersonResults &results, const TestsDone &done, const ScoringTables &tables);

// One person from the database, for the results page and the report.
PersonScores scorePerson(Connection &db, const QString &studentCode, const TestsDone &done,
                         const ScoringTables &tables);

// For the assessment program: the level and test mode of the person's stored matrix answers; no value
// when the row is missing or empty.
std::optional<ReasoningScore> scoreReasoning(Connection &db, const QString &studentCode,
                                             const ReasoningPValues &pValues);
// The verbal score of the person's stored answers; no value when the row is missing or empty.
std::optional<VerbalScore> scoreVerbal(Connection &db, const QString &studentCode, const VerbalNorms &norms);

} // namespace kivo
