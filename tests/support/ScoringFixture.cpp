/*
 * Fills a new database with a matrix bank, norms and persons whose answers follow simple rules.
 * createDatabase() comes first, because addPerson() needs its tables; addPerson() then creates a
 * person's rows and fills them through update(). The builders at the end make answer sets without
 * touching a database, and createCompleteDatabase() joins them with random draws. Answer sets are
 * indexed by item number, so the word and digit span builders start at 1.
 */
#include "ScoringFixture.h"

#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

using namespace kivo;

namespace scoringfixture {

namespace {

// Each key of `values` serves as column name and as placeholder name, so {"R1": 1} becomes `R1 =
// ?R1`. The key "code" is taken by the WHERE clause. A code without a row changes nothing, so the
// row must exist beforehand.
void update(Connection &db, const QString &table, const QString &code, const QVariantMap &values)
{
    // Without columns the SET list would be empty, which is not valid SQL.
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantMap params = values;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << quoteIdentifier(it.key()) + QStringLiteral(" = ?") + it.key();
    params.insert(QStringLiteral("code"), code);
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE StudentCode = ?code").arg(quoteIdentifier(table), sets.join(", ")),
               params);
}

// A null string becomes SQL NULL, while an empty but non-null one stays text.
QVariant cell(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

} // namespace

double pValueOf(int item)
{
    // The divisor is a double because integer division would give 0 for items 1 to 59. Item 6 gets
    // 54 / 60 = 0.9.
    return (60 - item) / 60.0;
}

ReasoningPValues pValues()
{
    ReasoningPValues p{};
    for (int n = 0; n < ReasoningItemCount; ++n)
        p[n] = pValueOf(n);
    return p;
}

VerbalNorms norms()
{
    VerbalNorms rows;
    for (int total = 0; total <= 110; ++total)
        rows << VerbalNormRow{double(total), true, total, 60 + total};
    return rows;
}

void createDatabase(Connection &db, const QString &path)
{
    // Opening for writing truncates a file already at `path`, so no earlier rows survive.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    file.close();
    db.openFile(path);
    schema::createWorkingDatabase(db, QStringLiteral("secret"));
    Transaction t(db);
    // The INSERT carries no item number: n shows only in the picture name and the P-value, so the
    // rows must go in by rising n.
    for (int n = 0; n < ReasoningItemCount; ++n)
        db.execute(QStringLiteral("INSERT INTO Reasoning_Items (URL_to_grid_picture, Correct_answer_button, P_Value) "
                                  "VALUES (?pic, 1, ?p)"),
                   {{QStringLiteral("pic"), QStringLiteral("m%1.png").arg(n)}, {QStringLiteral("p"), pValueOf(n)}});
    for (const VerbalNormRow &row : norms())
        db.execute(QStringLiteral("INSERT INTO Age16_Norms (Score, Centile, SS) VALUES (?s, ?c, ?ss)"),
                   {{QStringLiteral("s"), row.Score}, {QStringLiteral("c"), row.Centile}, {QStringLiteral("ss"), row.SS}});
    t.commit();
}

// The done-flags are written as given and not checked against `answers`, so a test can be flagged
// done with its row empty. No transaction is opened here; a caller adding many persons holds one
// around the calls.
void addPerson(Connection &db, const QString &code, const QString &surname, const TestsDone &done,
               const StoredAnswers &answers)
{
    NewPerson person;
    person.StudentCode = code;
    person.Surname = surname;
    person.Forename = QStringLiteral("Sam");
    person.Sex = QStringLiteral("F");
    person.DOB = QStringLiteral("01/02/90");
    createPersonWithResultRows(db, person);
    update(db, QStringLiteral("People"), code,
           {{QStringLiteral("Reasoning"), done.Reasoning},
            {QStringLiteral("VerbalIQ"), done.VerbalIQ},
            {QStringLiteral("Reading"), done.Reading},
            {QStringLiteral("Spelling"), done.Spelling},
            {QStringLiteral("Memory"), done.Memory}});
    if (answers.reasoning) {
        QVariantMap values;
        for (int n = ReasoningFirstMainItem; n <= ReasoningLastItem; ++n)
            values.insert(QStringLiteral("Item_%1").arg(n), cell((*answers.reasoning)[n]));
        update(db, QStringLiteral("Reasoning"), code, values);
    }
    // Both halves are needed: with only one of them set, neither is written.
    if (answers.requested && answers.chosen) {
        QVariantMap values;
        for (int n = 1; n <= VerbalItemCount; ++n) {
            values.insert(QStringLiteral("Requested%1").arg(n), cell((*answers.requested)[n]));
            values.insert(QStringLiteral("Chosen%1").arg(n), cell((*answers.chosen)[n]));
        }
        update(db, QStringLiteral("VerbalIQ"), code, values);
    }
    const auto words = [&](const QString &table, const std::optional<WordTestMarks> &marks) {
        if (!marks)
            return;
        QVariantMap values;
        for (int n = 1; n <= WordTestItemCount; ++n)
            values.insert(QStringLiteral("R%1").arg(n), (*marks)[n]);
        update(db, table, code, values);
    };
    words(QStringLiteral("Word_Recognition"), answers.recognition);
    words(QStringLiteral("Word_Construction"), answers.construction);
    if (answers.spanRequested && answers.spanChosen) {
        QVariantMap values;
        for (int n = 1; n <= DigitSpanItemCount; ++n) {
            values.insert(QStringLiteral("R%1").arg(n), cell((*answers.spanRequested)[n]));
            values.insert(QStringLiteral("C%1").arg(n), cell((*answers.spanChosen)[n]));
        }
        update(db, QStringLiteral("DigitSpan"), code, values);
    }
}

ReasoningMarks reasoningPassedUpTo(int lastPassed)
{
    ReasoningMarks marks;
    for (int n = ReasoningFirstMainItem; n <= ReasoningLastItem; ++n)
        marks[n] = n <= lastPassed ? QStringLiteral("P") : QStringLiteral("F");
    return marks;
}

// Passes the first counts[block] items of each block of twelve. With counts[2] = 5, items 25 to 29
// get 1 and items 30 to 36 get 0.
WordTestMarks wordMarks(const WordTestBlockCounts &counts)
{
    WordTestMarks marks;
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < 12; ++i)
            marks[block * 12 + i + 1] = i < counts[block] ? 1 : 0;
    }
    return marks;
}

DigitSpanAnswers spanItems()
{
    // Two strings for each length from 2 to 9 digits.
    static const char *const items[] = {"85",     "39",     "427",      "186",      "2971",      "3845",
                                        "18562",  "27493",  "591647",   "249138",   "2793481",   "7846152",
                                        "26158349", "56794183", "924518637", "368127495"};
    DigitSpanAnswers answers;
    for (int n = 1; n <= DigitSpanItemCount; ++n)
        answers[n] = QString::fromLatin1(items[n - 1]);
    return answers;
}

// `exact` must not be negative; 0 replaces every answer and 16 none. With 4, items 5 to 16 are
// replaced.
DigitSpanAnswers spanAnswers(int exact)
{
    DigitSpanAnswers answers = spanItems();
    for (int n = exact + 1; n <= DigitSpanItemCount; ++n)
        answers[n] = QStringLiteral("not attempted");
    return answers;
}

void createCompleteDatabase(const QString &path, int persons)
{
    // The fixed seed repeats the same persons on every run, and a smaller database holds the first
    // persons of a larger one. Adding or reordering a draw changes all that follow.
    QRandomGenerator random(31);
    Connection db;
    createDatabase(db, path);
    Transaction t(db);
    for (int i = 0; i < persons; ++i) {
        StoredAnswers a;
        // bounded() excludes its limit, so the last passed item lies between 6 and 56.
        a.reasoning = reasoningPassedUpTo(6 + random.bounded(51));
        VerbalAnswers words;
        for (int n = 1; n <= VerbalItemCount; ++n)
            words[n] = QStringLiteral("link%1").arg(n);
        a.requested = a.chosen = words;
        a.recognition = wordMarks({random.bounded(13), random.bounded(13), random.bounded(13), random.bounded(13)});
        a.construction = wordMarks({random.bounded(13), random.bounded(13), random.bounded(13), random.bounded(13)});
        a.spanRequested = spanItems();
        a.spanChosen = spanAnswers(random.bounded(17));
        // Surnames are drawn and may repeat; the code comes from i and is unique.
        addPerson(db, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("Surname%1").arg(random.bounded(100000)), {1, 1, 1, 1, 1}, a);
    }
    t.commit();
}

} // namespace scoringfixture
