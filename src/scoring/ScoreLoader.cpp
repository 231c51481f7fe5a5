/*
 * Loads a person's stored answers and the shared scoring tables from the database and runs the
 * scoring on them. For a whole person the path is loadPersonResults, testsScored, testResultScores
 * and RatingDescription. A test is scored only if its done-flag is set and its answers were found;
 * otherwise its result stays 0 and the person counts as partially tested. The scoring tables are
 * passed in, so one load can serve many persons. scoreReasoning and scoreVerbal score a single
 * test without looking at the flags.
 */
#include "scoring/ScoreLoader.h"

#include "scoring/ResultColumns.h"
#include "scoring/RiskRules.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace kivo {

namespace rc = resultcolumns;

namespace {

const QString Source = QStringLiteral("KivoScoring");

// Table order is insertion order; the first row of a User ID is the person's row.
const QString ByCode = QStringLiteral("WHERE \"StudentCode\" = ?code ORDER BY rowid LIMIT 1");

std::optional<QVariantList> personRow(Connection &db, const QString &table, const QStringList &columns,
                                      const QString &studentCode)
{
    Recordset rows;
    // The code is bound as a parameter and never joined into the SQL text, so quotes in it cannot
    // break the statement.
    rows.open(db, rc::selectFrom(table, columns, ByCode), LockType::ReadOnly, {{QStringLiteral("code"), studentCode}});
    if (rows.eof())
        return std::nullopt;
    // The values are collected into a list before the recordset goes out of scope.
    return rc::currentRow(rows, columns);
}

// A cell read as a number: a number, or text that is one (surrounding blanks allowed).
std::optional<double> numberIn(const QVariant &cell)
{
    if (cell.isNull())
        return std::nullopt;
    bool ok = false;
    // Text is trimmed before conversion: " 0.45 " gives 0.45, while "" or "abc" gives no value.
    const double value = cell.typeId() == QMetaType::QString ? cell.toString().trimmed().toDouble(&ok)
                                                               : cell.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int wholeNumberIn(const QVariant &cell)
{
    const std::optional<double> value = numberIn(cell);
    // Null or non-numeric cells become 0, so a caller cannot tell them from a stored 0; use
    // numberIn where that matters.
    return value ? qRound(*value) : 0;
}

} // namespace

ReasoningPValues Load_Reasoning_PValues(Connection &db)
{
    Recordset rows;
    // The row position is the item number, so the order by rowid matters: the first row is item 0,
    // the practice item.
    rows.open(db, QStringLiteral("SELECT \"P_Value\" FROM \"Reasoning_Items\" ORDER BY rowid LIMIT 57"),
              LockType::ReadOnly);
    ReasoningPValues pValues{};
    int item = 0;
    for (; !rows.eof() && item < ReasoningItemCount; rows.moveNext(), ++item) {
        const std::optional<double> value = numberIn(rows.field(QStringLiteral("P_Value")));
        // A gap is an error and not a 0, because a 0 would lower the mean P-value and so could
        // raise the reasoning level.
        if (!value)
            throw DbError(DbError::NoCurrentRow, Source,
                          QStringLiteral("Reasoning_Items: item %1 has no P_Value").arg(item));
        pValues[item] = *value;
    }
    // Catches a table that ends early; without this the remaining items would keep the 0.0 they
    // were initialised with.
    if (item < ReasoningItemCount)
        throw DbError(DbError::NoCurrentRow, Source,
                      QStringLiteral("Reasoning_Items holds %1 items; %2 are needed").arg(item).arg(ReasoningItemCount));
    return pValues;
}

VerbalNorms loadVerbalNorms(Connection &db)
{
    Recordset rows;
    rows.open(db, QStringLiteral("SELECT \"Score\", \"Centile\", \"SS\" FROM \"Age16_Norms\" ORDER BY rowid"),
              LockType::ReadOnly);
    VerbalNorms norms;
    for (; !rows.eof(); rows.moveNext()) {
        VerbalNormRow row;
        const std::optional<double> score = numberIn(rows.field(QStringLiteral("Score")));
        // A row without a numeric score is kept with Score 0.0; this flag is what sets it apart
        // from a real score of 0.
        row.scoreIsNumber = score.has_value();
        row.Score = score.value_or(0.0);
        row.Centile = wholeNumberIn(rows.field(QStringLiteral("Centile")));
        row.SS = wholeNumberIn(rows.field(QStringLiteral("SS")));
        norms << row;
    }
    return norms;
}

ScoringTables loadScoringTables(Connection &db)
{
    // The braces are evaluated from left to right, so an incomplete Reasoning_Items table throws
    // before the norms are read.
    return ScoringTables{Load_Reasoning_PValues(db), loadVerbalNorms(db)};
}

std::optional<ReasoningMarks> loadReasoningMarks(Connection &db, const QString &studentCode)
{
    const auto row = personRow(db, QStringLiteral("Reasoning"), rc::reasoningColumns(), studentCode);
    // No row and a row of blank cells both come back as no value.
    return row ? rc::reasoningFromRow(*row) : std::nullopt;
}

bool loadVerbalAnswers(Connection &db, const QString &studentCode, VerbalAnswers &requested, VerbalAnswers &chosen)
{
    const auto row = personRow(db, QStringLiteral("VerbalIQ"), rc::verbalColumns(), studentCode);
    // Without a row the arrays stay as the caller passed them; with a row they are filled even if
    // the result is false.
    return row && rc::verbalFromRow(*row, requested, chosen);
}

std::optional<WordTestMarks> loadWordRecognitionMarks(Connection &db, const QString &studentCode)
{
    const auto row = personRow(db, QStringLiteral("Word_Recognition"), rc::wordTestColumns(), studentCode);
    return row ? rc::wordTestFromRow(*row) : std::nullopt;
}

std::optional<WordTestMarks> loadWordConstructionMarks(Connection &db, const QString &studentCode)
{
    const auto row = personRow(db, QStringLiteral("Word_Construction"), rc::wordTestColumns(), studentCode);
    return row ? rc::wordTestFromRow(*row) : std::nullopt;
}

bool loadDigitSpanAnswers(Connection &db, const QString &studentCode, DigitSpanAnswers &requested,
                          DigitSpanAnswers &chosen)
{
    const auto row = personRow(db, QStringLiteral("DigitSpan"), rc::digitSpanColumns(), studentCode);
    return row && rc::digitSpanFromRow(*row, requested, chosen);
}

PersonResults loadPersonResults(Connection &db, const QString &studentCode, const TestsDone &done)
{
    // Tests whose flag is not above 0 cost no query and leave their members empty.
    PersonResults results;
    if (done.Reasoning > 0)
        results.reasoning = loadReasoningMarks(db, studentCode);
    if (done.VerbalIQ > 0) {
        VerbalAnswers requested;
        VerbalAnswers chosen;
        // Loads into local arrays first, so that the requested and chosen answers are either both
        // set or both left empty.
        if (loadVerbalAnswers(db, studentCode, requested, chosen)) {
            results.verbalRequested = requested;
            results.verbalChosen = chosen;
        }
    }
    if (done.Reading > 0)
        results.recognition = loadWordRecognitionMarks(db, studentCode);
    if (done.Spelling > 0)
        results.construction = loadWordConstructionMarks(db, studentCode);
    if (done.Memory > 0) {
        DigitSpanAnswers requested;
        DigitSpanAnswers chosen;
        if (loadDigitSpanAnswers(db, studentCode, requested, chosen)) {
            results.spanRequested = requested;
            results.spanChosen = chosen;
        }
    }
    return results;
}

TestsDone testsScored(const PersonResults &results, const TestsDone &done)
{
    TestsDone scored;
    // The flag's own value is kept when the answers exist. A flag of 1 without a stored row
    // becomes 0, and the test is then treated as not taken.
    scored.Reasoning = done.Reasoning > 0 && results.reasoning ? done.Reasoning : 0;
    scored.VerbalIQ = done.VerbalIQ > 0 && results.verbalRequested && results.verbalChosen ? done.VerbalIQ : 0;
    scored.Reading = done.Reading > 0 && results.recognition ? done.Reading : 0;
    scored.Spelling = done.Spelling > 0 && results.construction ? done.Spelling : 0;
    scored.Memory = done.Memory > 0 && results.spanRequested && results.spanChosen ? done.Memory : 0;
    return scored;
}

PersonScores testResultScores(const PersonResults &results, const TestsDone &scored, const ScoringTables &tables)
{
    PersonScores s;
    // The optionals are dereferenced without a check, so the flags must come from testsScored for
    // these same results; the raw done-flags could point at an empty one.
    if (scored.Reasoning > 0)
        s.NonVerbalCategory = Score_Reasoning(*results.reasoning, tables.pValues).ReasoningLevel;
    if (scored.VerbalIQ > 0)
        s.VerbalCategory = Score_VerbalIQ(*results.verbalRequested, *results.verbalChosen, tables.norms).VerbalLevel;
    if (scored.Memory > 0)
        s.MemoryRating = Compute_Memory_DysRating(*results.spanRequested, *results.spanChosen);
    if (scored.Spelling > 0)
        s.ConstructionRating = Compute_Dyslexia_Rating(*results.construction);
    if (scored.Reading > 0)
        s.RecognitionRating = Compute_Dyslexia_Rating(*results.recognition);
    return s;
}

PersonScores scorePersonResults(const PersonResults &results, const TestsDone &done, const ScoringTables &tables)
{
    const TestsDone scored = testsScored(results, done);
    PersonScores s = testResultScores(results, scored, tables);
    // Given the reduced flags, not the original ones, so a test marked done but lacking answers
    // makes PartiallyTested true. It has to follow testResultScores, which supplies the ratings it
    // works from.
    RatingDescription(s, scored);
    return s;
}

PersonScores scorePerson(Connection &db, const QString &studentCode, const TestsDone &done,
                         const ScoringTables &tables)
{
    // The original flags are used twice: to choose which tables to query, and again when the
    // loaded answers are checked against them.
    return scorePersonResults(loadPersonResults(db, studentCode, done), done, tables);
}

std::optional<ReasoningScore> scoreReasoning(Connection &db, const QString &studentCode,
                                             const ReasoningPValues &pValues)
{
    const std::optional<ReasoningMarks> marks = loadReasoningMarks(db, studentCode);
    // No stored answers gives no score at all, which differs from a low level computed from real
    // marks.
    if (!marks)
        return std::nullopt;
    return Score_Reasoning(*marks, pValues);
}

std::optional<VerbalScore> scoreVerbal(Connection &db, const QString &studentCode, const VerbalNorms &norms)
{
    VerbalAnswers requested;
    VerbalAnswers chosen;
    // The arrays may hold unscored items even on failure, so the result must be tested before they
    // are scored.
    if (!loadVerbalAnswers(db, studentCode, requested, chosen))
        return std::nullopt;
    return Score_VerbalIQ(requested, chosen, norms);
}

} // namespace kivo
