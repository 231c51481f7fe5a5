/*
 * Writes a finished test's results to the database and marks the test as done for the person. Each
 * test-specific saver turns the record into rows whose columns and values run in parallel, and
 * save() writes them with the done-flag in a single transaction. The Save_ functions at the end
 * supply the current person, the run's record and today's date through saveWithBoxes(), which
 * reports a failure in a box and returns false. Saving reasoning results also refreshes the level
 * and test mode held in the program's state.
 */
#include "assessment/services/ResultSaver.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/services/TestRecord.h"
#include "common/DbTask.h"
#include "common/DbUi.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "scoring/ResultColumns.h"
#include "scoring/ScoreLoader.h"

#include <QVariantList>

#include <functional>

namespace {

using kivo::resultcolumns::numberedColumns;

constexpr int WordRecognitionFirstItem = 5;  // R1 is item 5
constexpr int WordConstructionFirstItem = 3; // R1 is item 3

// One result table's row: its columns and their values, in the same order.
struct ResultRow
{
    QString table;
    QStringList columns;
    QVariantList values;
};

QString seconds(double s)
{
    return QString::number(s, 'f', 2); // "." whatever the locale
}

// Both ends are included, and `first` and `last` are the record's own indices, so an item's number
// is also its slot.
template<typename Array>
void append(QVariantList &values, const Array &items, int first, int last)
{
    for (int n = first; n <= last; ++n)
        values << QVariant::fromValue(items[std::size_t(n)]);
}

// Updates the person's row; inserts it when there is none.
void writeRow(kivo::Connection &db, const QString &studentCode, const ResultRow &row)
{
    // One parameter map serves both statements: the person's code plus v0, v1 and so on for the
    // values.
    QVariantMap params{{QStringLiteral("code"), studentCode}};
    QStringList assignments;
    QStringList markers;
    // Columns and values are paired by index alone, so a row built in a different order would put
    // values under the wrong columns, and one with too few values would be read past its end.
    for (int i = 0; i < row.columns.size(); ++i) {
        const QString marker = QStringLiteral("v%1").arg(i);
        params.insert(marker, row.values.at(i));
        assignments << kivo::quoteIdentifier(row.columns.at(i)) + QStringLiteral(" = ?") + marker;
        markers << QLatin1Char('?') + marker;
    }
    const QString table = kivo::quoteIdentifier(row.table);
    // Updating first lets a repeated test overwrite the person's earlier row; the number of
    // changed rows tells whether there was one.
    const qint64 changed = db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                          + assignments.join(QStringLiteral(", "))
                                          + QStringLiteral(" WHERE StudentCode = ?code"),
                                      params);
    if (changed > 0)
        return;
    // StudentCode leads the column list because ?code leads the VALUES list; the remaining names
    // and markers both follow the row's order.
    QStringList quoted{QStringLiteral("StudentCode")};
    for (const QString &c : row.columns)
        quoted << kivo::quoteIdentifier(c);
    db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + quoted.join(QStringLiteral(", "))
                   + QStringLiteral(") VALUES (?code, ") + markers.join(QStringLiteral(", ")) + QLatin1Char(')'),
               params);
}

// The rows and the done-flag with its date, all or nothing.
SaveOutcome save(kivo::Connection &db, const QString &studentCode, const QList<ResultRow> &rows, const QString &flag,
                 const QDate &today)
{
    // Opened before the check on the person, so that the check, the result rows and the flag
    // belong to one transaction. An exception from any statement leaves before commit().
    kivo::Transaction transaction(db);
    // Without this check, result rows could be inserted for a code that People does not hold, and
    // the flag update below would match no row and go unnoticed.
    if (db.scalar(QStringLiteral("SELECT 1 FROM People WHERE StudentCode = ?code"), {{QStringLiteral("code"), studentCode}})
            .isNull())
        return SaveOutcome::NoPerson;
    for (const ResultRow &row : rows)
        writeRow(db, studentCode, row);
    // The date column's name is derived from the flag: "Reading" sets Reading to 1 and puts the
    // day in Reading_Date.
    db.execute(QStringLiteral("UPDATE People SET %1 = 1, %2 = ?date WHERE StudentCode = ?code")
                   .arg(kivo::quoteIdentifier(flag), kivo::quoteIdentifier(flag + QStringLiteral("_Date"))),
               {{QStringLiteral("date"), today}, {QStringLiteral("code"), studentCode}});
    transaction.commit();
    return SaveOutcome::Saved;
}

ResultRow wordTestRow(const QString &table, const TestRecord &record, int firstItem, int practices)
{
    ResultRow row{table,
                  kivo::resultcolumns::wordTestColumns() + numberedColumns(QStringLiteral("T"), 1, kivo::WordTestItemCount)
                      + QStringList{QStringLiteral("Practices")},
                  {}};
    const int last = firstItem + kivo::WordTestItemCount - 1;
    // Scores, times and practices are added in the order of the columns above. Both arrays start
    // at firstItem, so the practice items before it are not saved.
    append(row.values, record.ItemScore, firstItem, last);
    append(row.values, record.ItemTime, firstItem, last);
    row.values << practices;
    return row;
}

// Runs a saver for the current person with the boxes of a failed save.
bool saveWithBoxes(const std::function<SaveOutcome(kivo::Connection &, const QString &, const QDate &)> &saver)
{
    // The code is copied once, so the save and the message about an unregistered person name the
    // same one.
    const QString code = assessmentState().CurrentStudent.StudentCode;
    SaveOutcome outcome = SaveOutcome::Saved;
    if (!kivo::runDbTask(assessmentState().dataConnectionString,
                         [&](kivo::Connection &db) { outcome = saver(db, code, kivo::Clock::today()); })) {
        kivo::dbUi().okBox(QStringLiteral("The results of this test have not been saved."));
        return false;
    }
    // The task itself succeeded here, and save() returned before writing anything because the
    // person was not found; that is why this case has its own message.
    if (outcome == SaveOutcome::NoPerson) {
        kivo::dbUi().okBox(QStringLiteral("The results of this test have not been saved: User ID %1 is not registered.")
                               .arg(code));
        return false;
    }
    return true;
}

} // namespace

void markWordItems(TestRecord &record, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        const auto i = std::size_t(n);
        const QString &response = record.ResponseWord[i];
        // A response of "---" scores 0 whatever was presented. Anything else must match exactly,
        // case included: "Road" for "road" scores 0.
        record.ItemScore[i] = (response != QLatin1String("---") && response == record.PresentedWord[i]) ? 1 : 0;
    }
}

SaveOutcome saveReasoningResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                 const QDate &today)
{
    constexpr int last = kivo::ReasoningLastItem;
    ResultRow row{QStringLiteral("Reasoning"),
                  numberedColumns(QStringLiteral("Item_"), 1, last) + numberedColumns(QStringLiteral("T"), 1, last)
                      + QStringList{QStringLiteral("TestOverallTime")},
                  {}};
    // Marks first, then times, then the overall time, as the column list has them. Item 0 has no
    // column, so both ranges start at 1.
    append(row.values, record.ItemMark, 1, last);
    append(row.values, record.ItemTime, 1, last);
    // Stored as text with two decimals: 83.456 seconds become "83.46".
    row.values << seconds(record.TestSeconds);
    return save(db, studentCode, {row}, QStringLiteral("Reasoning"), today);
}

SaveOutcome saveVerbalIQResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                const QDate &today)
{
    constexpr int last = kivo::VerbalItemCount;
    ResultRow words{QStringLiteral("VerbalIQ"), kivo::resultcolumns::verbalColumns(), {}};
    // All requested words come first and all chosen words after them, not in pairs, so
    // verbalColumns() has to list its columns the same way.
    append(words.values, record.RequestedWord, 1, last);
    append(words.values, record.ChosenWord, 1, last);
    ResultRow times{QStringLiteral("VerbalIQ_Times"), numberedColumns(QStringLiteral("Time"), 1, last), {}};
    append(times.values, record.VerbalTime, 1, last);
    // Words and times go to different tables but through one save() call, so one cannot be stored
    // without the other.
    return save(db, studentCode, {words, times}, QStringLiteral("VerbalIQ"), today);
}

SaveOutcome saveWordRecognitionResults(kivo::Connection &db, const QString &studentCode, TestRecord &record,
                                       const QDate &today)
{
    // Marking has to come first, because wordTestRow() copies the scores out of the record. It
    // changes the caller's record, even if the save then fails.
    markWordItems(record, WordRecognitionFirstItem, WordRecognitionFirstItem + kivo::WordTestItemCount - 1);
    // The done-flag is called Reading while the table is Word_Recognition; the two names are
    // passed separately and neither is derived from the other.
    return save(db, studentCode,
                {wordTestRow(QStringLiteral("Word_Recognition"), record, WordRecognitionFirstItem, record.ReadingPractices)},
                QStringLiteral("Reading"), today);
}

SaveOutcome saveWordConstructionResults(kivo::Connection &db, const QString &studentCode, TestRecord &record,
                                        const QDate &today)
{
    // The same marking step as for word recognition, but from item 3, so the first score column
    // belongs to the first item after the two practices.
    markWordItems(record, WordConstructionFirstItem, WordConstructionFirstItem + kivo::WordTestItemCount - 1);
    return save(db, studentCode,
                {wordTestRow(QStringLiteral("Word_Construction"), record, WordConstructionFirstItem,
                             record.SpellingPractices)},
                QStringLiteral("Spelling"), today);
}

SaveOutcome saveDigitSpanResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                 const QDate &today)
{
    constexpr int last = kivo::DigitSpanItemCount;
    ResultRow row{QStringLiteral("DigitSpan"),
                  kivo::resultcolumns::digitSpanColumns() + numberedColumns(QStringLiteral("T"), 1, last)
                      + QStringList{QStringLiteral("TestOverallTime"), QStringLiteral("Number_of_practices")},
                  {}};
    // The order is answers, responses, item times, then the two totals, matching the column list.
    // The number of practices is stored as text here, while the word tests store theirs as a
    // number.
    append(row.values, record.SpanAnswer, 1, last);
    append(row.values, record.SpanResponse, 1, last);
    append(row.values, record.ItemTime, 1, last);
    row.values << seconds(record.TestSeconds) << QString::number(record.MemoryPractices);
    return save(db, studentCode, {row}, QStringLiteral("Memory"), today);
}

bool Save_Reasoning_Results()
{
    if (!saveWithBoxes([](kivo::Connection &db, const QString &code, const QDate &today) {
            return saveReasoningResults(db, code, testRecord(), today);
        }))
        return false;
    // The level and test mode follow what was just saved.
    AssessmentState &state = assessmentState();
    // Stays empty if the task below fails or gives no score; the level then becomes 0 and the test
    // mode empty, so values from an earlier run do not linger.
    std::optional<kivo::ReasoningScore> score;
    // A separate task after the save, so scoring reads the committed rows. Its result is not
    // passed on: the answers are already stored, and the function still returns true.
    kivo::runDbTask(state.dataConnectionString, [&](kivo::Connection &db) {
        // The values are loaded once and kept in the program's state, so later saves in the same
        // run reuse them.
        if (!state.reasoningPValues)
            state.reasoningPValues = kivo::Load_Reasoning_PValues(db);
        score = kivo::scoreReasoning(db, state.CurrentStudent.StudentCode, *state.reasoningPValues);
    });
    state.ReasoningLevel = score ? score->ReasoningLevel : 0;
    state.TestMode = score ? score->TestMode : QString();
    return true;
}

bool Save_VerbalIQ_Results()
{
    return saveWithBoxes([](kivo::Connection &db, const QString &code, const QDate &today) {
        return saveVerbalIQResults(db, code, testRecord(), today);
    });
}

bool Save_Word_Recognition_Results()
{
    return saveWithBoxes([](kivo::Connection &db, const QString &code, const QDate &today) {
        return saveWordRecognitionResults(db, code, testRecord(), today);
    });
}

bool Save_Word_Construction_Results()
{
    return saveWithBoxes([](kivo::Connection &db, const QString &code, const QDate &today) {
        return saveWordConstructionResults(db, code, testRecord(), today);
    });
}

bool Save_DigitSpan_Results()
{
    return saveWithBoxes([](kivo::Connection &db, const QString &code, const QDate &today) {
        return saveDigitSpanResults(db, code, testRecord(), today);
    });
}
