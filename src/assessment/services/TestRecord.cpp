/*
 * Resets the shared test record and hands out its one instance, cleared on first use so that its
 * texts start as "---".
 */
#include "assessment/services/TestRecord.h"

void TestRecord::clear()
{
    *this = TestRecord{};
    const QString notGiven = QStringLiteral("---");
    ItemMark.fill(notGiven);
    PresentedWord.fill(notGiven);
    ResponseWord.fill(notGiven);
    RequestedWord.fill(notGiven);
    ChosenWord.fill(notGiven);
}

TestRecord &testRecord()
{
    static TestRecord record = [] {
        TestRecord r;
        r.clear();
        return r;
    }();
    return record;
}
