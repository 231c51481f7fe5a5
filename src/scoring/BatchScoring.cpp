/*
 * Scores a list of persons against the result database in two passes. The first collects, for each
 * of five tests, the User IDs whose done flag is set; the table of each test is then read into a
 * map from folded User ID to score. The second pass looks the persons up in those maps, derives
 * the risk text and stores the results at the person's own list index. The caller's BatchState
 * carries the scoring order in and the results out, so its index list must be filled before the
 * call.
 */
#include "scoring/BatchScoring.h"

#include "scoring/ResultColumns.h"
#include "scoring/RiskRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace kivo {

namespace rc = resultcolumns;

namespace {

// User IDs compare as the tables' StudentCode columns do (SQLite's NOCASE, which the one-person
// loader uses too): the letters A-Z without regard to case, every other character as it is.
QString codeKey(const QString &studentCode)
{
    // Wanted IDs and table codes both pass through here, so that a hash lookup agrees with the
    // database's comparison: "ab-é7" becomes "AB-é7". QString's toUpper() would change the é as
    // well and could join IDs that the tables keep apart.
    QString key = studentCode;
    for (QChar &c : key) {
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    }
    return key;
}

// One result per wanted User ID from one result table: the first row of each in table order, scored as
// it is read. Each table is read once, whatever the number of persons, and rows are read by position and
// let go at once: a batch of 2,500 persons would otherwise hold half a million cells.
using RowScore = std::function<std::optional<int>(const QVariantList &row)>;

QHash<QString, int> scoresByCode(Connection &db, const QString &table, const QStringList &columns,
                                 const QSet<QString> &wanted, const RowScore &score)
{
    QHash<QString, int> results;
    // When nobody wants this test, its table is not queried at all.
    if (wanted.isEmpty())
        return results;
    results.reserve(wanted.size());
    QSet<QString> seen;
    detail::Statement statement(db.handle(), rc::selectFrom(table, columns, QStringLiteral("ORDER BY rowid")));
    const int width = int(columns.size());
    QVariantList row;
    row.reserve(width);
    while (statement.step()) {
        // Column 0 is taken as the User ID and columns 1 to width as the ones asked for, so
        // selectFrom has to put the ID first.
        const QVariant code = statement.value(0);
        if (code.isNull())
            continue;
        const QString key = codeKey(code.toString());
        if (!wanted.contains(key) || seen.contains(key))
            continue;
        // Marked before scoring, so a first row that yields no score still hides later rows of the
        // same person, who then has no entry in the results.
        seen.insert(key);
        row.clear();
        for (int i = 1; i <= width; ++i)
            row << statement.value(i);
        if (const std::optional<int> value = score(row))
            results.insert(key, *value);
    }
    return results;
}

} // namespace

QString batchProgressText(int done, int count)
{
    return QStringLiteral("Scoring student %1/%2").arg(done).arg(count);
}

void Score_Student_Within_Batch(Connection &db, const QList<BatchPerson> &studentList, const ScoringTables &tables,
                                BatchState &state, int count, const BatchProgress &progress)
{
    // Keeps at() inside the index list when count is too large; progress then reports the reduced
    // total.
    count = std::min<int>(count, int(state.BatchIndexList.size()));
    // Only ever grown, so persons outside this run keep their earlier entries. A table of 8 for a
    // list of 20 gains 12 zero columns.
    if (state.BatchScoreTable.size() < studentList.size())
        state.BatchScoreTable.resize(studentList.size());
    if (state.BatchRiskText.size() < studentList.size())
        state.BatchRiskText.resize(studentList.size());

    // Which persons need which table.
    QSet<QString> wants[5];
    for (int i = 0; i < count; ++i) {
        const int index = state.BatchIndexList.at(i);
        // An index outside the person list is skipped here and in the second loop: it gets no
        // result and no progress call.
        if (index < 0 || index >= studentList.size())
            continue;
        const BatchPerson &p = studentList.at(index);
        // Slots 0 to 4 stand for Reasoning, VerbalIQ, Reading, Spelling and Memory. The
        // scoresByCode calls below must use the same slots, or a table would be searched for the
        // wrong persons.
        if (p.done.Reasoning > 0)
            wants[0].insert(codeKey(p.StudentCode));
        if (p.done.VerbalIQ > 0)
            wants[1].insert(codeKey(p.StudentCode));
        if (p.done.Reading > 0)
            wants[2].insert(codeKey(p.StudentCode));
        if (p.done.Spelling > 0)
            wants[3].insert(codeKey(p.StudentCode));
        if (p.done.Memory > 0)
            wants[4].insert(codeKey(p.StudentCode));
    }
    const auto nonVerbal = scoresByCode(db, QStringLiteral("Reasoning"), rc::reasoningColumns(), wants[0],
                                        [&](const QVariantList &row) -> std::optional<int> {
                                            const auto marks = rc::reasoningFromRow(row);
                                            if (!marks)
                                                return std::nullopt;
                                            return Score_Reasoning(*marks, tables.pValues).ReasoningLevel;
                                        });
    const auto verbal = scoresByCode(db, QStringLiteral("VerbalIQ"), rc::verbalColumns(), wants[1],
                                     [&](const QVariantList &row) -> std::optional<int> {
                                         VerbalAnswers requested;
                                         VerbalAnswers chosen;
                                         if (!rc::verbalFromRow(row, requested, chosen))
                                             return std::nullopt;
                                         return Score_VerbalIQ(requested, chosen, tables.norms).VerbalLevel;
                                     });
    const RowScore wordRating = [](const QVariantList &row) -> std::optional<int> {
        const auto marks = rc::wordTestFromRow(row);
        if (!marks)
            return std::nullopt;
        return Compute_Dyslexia_Rating(*marks);
    };
    const auto recognition =
        scoresByCode(db, QStringLiteral("Word_Recognition"), rc::wordTestColumns(), wants[2], wordRating);
    const auto construction =
        scoresByCode(db, QStringLiteral("Word_Construction"), rc::wordTestColumns(), wants[3], wordRating);
    const auto memory = scoresByCode(db, QStringLiteral("DigitSpan"), rc::digitSpanColumns(), wants[4],
                                     [](const QVariantList &row) -> std::optional<int> {
                                         DigitSpanAnswers requested;
                                         DigitSpanAnswers chosen;
                                         if (!rc::digitSpanFromRow(row, requested, chosen))
                                             return std::nullopt;
                                         return Compute_Memory_DysRating(requested, chosen);
                                     });

    for (int i = 0; i < count; ++i) {
        const int index = state.BatchIndexList.at(i);
        if (index < 0 || index >= studentList.size())
            continue;
        const BatchPerson &p = studentList.at(index);
        const QString key = codeKey(p.StudentCode);

        // A test counts as scored when its flag is set and its row held answers; the others stay 0 and
        // make the person partly tested, so the risk text is "N/A".
        PersonScores s;
        TestsDone scored;
        // Looks up one test under this person's key. The flag's own value is passed on, so a flag
        // of 2 stays 2.
        const auto take = [&](int flag, const QHash<QString, int> &results, int &value, int &scoredFlag) {
            if (flag <= 0)
                return;
            if (const auto it = results.constFind(key); it != results.cend()) {
                value = *it;
                scoredFlag = flag;
            }
        };
        take(p.done.Reasoning, nonVerbal, s.NonVerbalCategory, scored.Reasoning);
        take(p.done.VerbalIQ, verbal, s.VerbalCategory, scored.VerbalIQ);
        take(p.done.Reading, recognition, s.RecognitionRating, scored.Reading);
        take(p.done.Spelling, construction, s.ConstructionRating, scored.Spelling);
        take(p.done.Memory, memory, s.MemoryRating, scored.Memory);
        // Has to follow the five takes, whose values and flags it is given, and precede the
        // reading of s.Probability below.
        RatingDescription_Invisible(s, scored);

        // Stored by person-list index, not by turn: with BatchIndexList {4, 2}, turn 0 fills entry
        // 4 while progress reports 1 of 2.
        state.BatchScoreTable[index] =
            BatchScoreColumn{s.RecognitionRating, s.ConstructionRating, s.MemoryRating, s.NonVerbalCategory,
                             s.VerbalCategory};
        state.BatchRiskText[index] = batchRiskText(s.Probability);
        state.lastPerson = s;
        if (progress)
            progress(i + 1, count);
    }
}

BatchState Compute_All_Scores(Connection &db, const QList<BatchPerson> &studentList, const ScoringTables &tables)
{
    BatchState state;
    state.BatchIndexList.reserve(studentList.size());
    for (int i = 0; i < studentList.size(); ++i)
        state.BatchIndexList << i;
    Score_Student_Within_Batch(db, studentList, tables, state, int(studentList.size()));
    return state;
}

} // namespace kivo
