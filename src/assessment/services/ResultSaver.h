#pragma once

// The five savers: at the end of a test, its TestRecord goes into the person's row of the test's
// result table, and the test's done-flag and date into People, in one transaction.
//
// A test screen calls its saver when the test has ended normally (never after F4):
//     if (Save_Word_Recognition_Results()) show the "Thank you" screen (Form49);
//     else go back to the tests menu (Form42): a box has said that nothing was saved.
// The savers save for assessmentState().CurrentStudent into the working database.
// Save_Reasoning_Results also sets assessmentState().ReasoningLevel and TestMode at once.
//
// A missing result row is inserted. A person with no People row gets nothing saved. A database
// error shows the Abort/Retry/Ignore box (Retry saves again); after Ignore nothing has been
// written and a box says so.

#include <QDate>
#include <QString>

namespace kivo {
class Connection;
}
struct TestRecord;

enum class SaveOutcome { Saved, NoPerson };

// Marks of the word tests over items first..last: ItemScore 1 where ResponseWord is not "---" and
// equals PresentedWord exactly (case and every character), else 0.
void markWordItems(TestRecord &record, int first, int last);

// The savers on an open database, for one User ID; `today` goes into the date column. All or
// nothing: a database error throws DbError with nothing written.
SaveOutcome saveReasoningResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                 const QDate &today);
SaveOutcome saveVerbalIQResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                const QDate &today);
// These two mark the items first (markWordItems), as the record keeps them.
SaveOutcome saveWordRecognitionResults(kivo::Connection &db, const QString &studentCode, TestRecord &record,
                                       const QDate &today);
SaveOutcome saveWordConstructionResults(kivo::Connection &db, const QString &studentCode, TestRecord &record,
                                        const QDate &today);
SaveOutcome saveDigitSpanResults(kivo::Connection &db, const QString &studentCode, const TestRecord &record,
                                 const QDate &today);

// The same for the current person, the run's record and today's date (kivo::Clock), with the
// boxes described above. True when the results were saved.
bool Save_Reasoning_Results();
bool Save_VerbalIQ_Results();
bool Save_Word_Recognition_Results();
bool Save_Word_Construction_Results();
bool Save_DigitSpan_Results();
