// The digit span without its screens: the keyboard entry and the run of sixteen items with its stop rule.
#include "assessment/rules/DigitEntry.h"
#include "assessment/rules/DigitSpanRun.h"

#include <QtTest>

using kivo::assessment::DigitEntry;
using kivo::assessment::DigitSpanRun;

// Checks the two parts of the digit span that need no window. DigitEntry turns key presses into
// actions and holds the digits typed so far; DigitSpanRun walks through the items, judges each
// accepted or timed-out answer and says whether to go on, stop or end. The run is driven by lists
// of events, one per item, and afterwards the answers and times it kept are compared with values
// worked out again from the same events.
class tst_DigitSpanRules : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void nineDigitsAtMostAndDeletion();
    void typedAsSaid();
    void limitsAndNewLengths();
    void runs_data();
    void runs();
};

void tst_DigitSpanRules::keys_data()
{
    // The actions are stored as plain int, so that the table needs no metatype for the enum and a
    // failure prints numbers.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("digit");
    const int none = int(DigitEntry::Action::None), digit = int(DigitEntry::Action::Digit),
              del = int(DigitEntry::Action::Delete), accept = int(DigitEntry::Action::Accept),
              leave = int(DigitEntry::Action::Leave);
    QTest::newRow("1 main keyboard") << int(Qt::Key_1) << false << digit << 1;
    QTest::newRow("9 keypad") << int(Qt::Key_9) << true << digit << 9;
    // Zero is not a digit of this test, on either part of the keyboard, so it is ignored rather
    // than typed.
    QTest::newRow("0 main keyboard") << int(Qt::Key_0) << false << none << 0;
    QTest::newRow("0 keypad") << int(Qt::Key_0) << true << none << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << del << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << del << 0;
    // A keypad may send a full stop or a comma for its decimal key, depending on the layout; with
    // the keypad modifier both delete. The same full stop from the main keyboard does nothing,
    // which is why the modifier is a column here.
    QTest::newRow("keypad decimal point") << int(Qt::Key_Period) << true << del << 0;
    QTest::newRow("keypad decimal comma") << int(Qt::Key_Comma) << true << del << 0;
    QTest::newRow("full stop on the main keyboard") << int(Qt::Key_Period) << false << none << 0;
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both need a
    // row.
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << accept << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << accept << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << accept << 0;
    QTest::newRow("F4") << int(Qt::Key_F4) << false << leave << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << none << 0;
}

void tst_DigitSpanRules::keys()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, action);
    QFETCH(int, digit);
    // Starts at 0 because the rows whose key types no digit expect 0 afterwards.
    int typed = 0;
    QCOMPARE(int(DigitEntry::actionFor(key, keypad ? Qt::KeypadModifier : Qt::NoModifier, &typed)), action);
    QCOMPARE(typed, digit);
}

void tst_DigitSpanRules::nineDigitsAtMostAndDeletion()
{
    DigitEntry entry;
    // Deleting from an empty entry reports false and changes nothing.
    QVERIFY(!entry.Delete_Last_Digit());
    // Ten digits are entered; the tenth, 4, must be dropped and not push out an earlier one.
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 4})
        entry.Enter_Digit(d);
    QCOMPARE(entry.typed(), QStringLiteral("123456789"));
    QVERIFY(entry.Delete_Last_Digit());
    QCOMPARE(entry.typed(), QStringLiteral("12345678"));
    // The deletion made room for one more digit, which goes on the end.
    entry.Enter_Digit(6);
    QCOMPARE(entry.typed(), QStringLiteral("123456786"));
}

void tst_DigitSpanRules::typedAsSaid()
{
    // The second argument is the right answer, which is the spoken row backwards: for 64 the
    // digits said were 4, 6. Typing 46 therefore repeats them as heard.
    QVERIFY(DigitEntry::TypedAsSaid(QStringLiteral("46"), QStringLiteral("64")));
    QVERIFY(!DigitEntry::TypedAsSaid(QStringLiteral("64"), QStringLiteral("64")));
    // A part of the row, or nothing at all, does not count as repeating it.
    QVERIFY(!DigitEntry::TypedAsSaid(QStringLiteral("6"), QStringLiteral("64")));
    QVERIFY(!DigitEntry::TypedAsSaid(QString(), QStringLiteral("64")));
    // For 59 the digits said were 9, 5. 9125 has them in that order, and the extra digits between
    // them do not matter.
    QVERIFY(DigitEntry::TypedAsSaid(QStringLiteral("9125"), QStringLiteral("59")));
}

void tst_DigitSpanRules::limitsAndNewLengths()
{
    // Limits are in tenths of a second, so 140 is 14 seconds. The three values fit 20 tenths more
    // for each pair of items: pair 1 has 140, pair 2 has 160, pair 8 has 140 + 7 x 20 = 280.
    QCOMPARE(DigitSpanRun::limitTenths(1), 140);
    QCOMPARE(DigitSpanRun::limitTenths(4), 160);
    QCOMPARE(DigitSpanRun::limitTenths(16), 280);
    QList<int> increases;
    for (int n = 1; n <= DigitSpanRun::ItemCount; ++n)
        if (DigitSpanRun::startsNewLength(n))
            increases << n;
    // Items come in pairs of one length, so the odd items from 3 on begin a longer row; item 1 is
    // no increase.
    QCOMPARE(increases, (QList<int>{3, 5, 7, 9, 11, 13, 15}));
}

// Each item's event: "ok" the right digits accepted after 25 tenths, "bad" a wrong "1" after 30 tenths,
// "late:<digits>" the limit reached with those digits typed.
void tst_DigitSpanRules::runs_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("next");      // what the last event led to
    QTest::addColumn<int>("lastItem");  // the item on which the run finished

    const QString ok = QStringLiteral("ok"), bad = QStringLiteral("bad");
    const int item = int(DigitSpanRun::Next::Item), stop = int(DigitSpanRun::Next::Stop),
              end = int(DigitSpanRun::Next::End);
    QStringList allRight;
    for (int n = 0; n < 16; ++n)
        allRight << ok;
    QTest::newRow("all sixteen right end without a stop") << allRight << end << 16;
    // The first pair is exempt from the stop rule: with both wrong the run still goes on to item
    // 3.
    QTest::newRow("items 1 and 2 wrong, 3 right go on") << QStringList{bad, bad, ok} << item << 3;
    QTest::newRow("items 3 and 4 wrong stop after 4") << QStringList{ok, ok, bad, bad} << stop << 4;
    QTest::newRow("item 3 timed out, 4 wrong stop after 4")
        << QStringList{ok, ok, QStringLiteral("late:4"), bad} << stop << 4;
    // Two wrong in a row are not enough, because 6 closes one pair and 7 opens the next. Only when
    // 8 is wrong too, in the row below, is a whole pair wrong.
    QTest::newRow("5 right, 6 and 7 wrong go on") << QStringList{ok, ok, ok, ok, ok, bad, bad} << item << 7;
    QTest::newRow("5 right, 6, 7 and 8 wrong stop after 8")
        << QStringList{ok, ok, ok, ok, ok, bad, bad, bad} << stop << 8;
    // The stop rule comes before the normal end: a wrong last pair gives Stop, not End, although
    // no item is left.
    QStringList lastPairWrong = allRight.mid(0, 14) + QStringList{bad, bad};
    QTest::newRow("15 and 16 wrong stop") << lastPairWrong << stop << 16;
    // Digits standing in the entry at the limit are judged like an accepted answer.
    QTest::newRow("85 left to time out on item 1 is right")
        << QStringList{QStringLiteral("late:85"), bad, bad, bad} << stop << 4;
    QTest::newRow("8 left to time out on item 1 is wrong")
        << QStringList{QStringLiteral("late:8"), bad, ok} << item << 3;
}

void tst_DigitSpanRules::runs()
{
    QFETCH(QStringList, events);
    QFETCH(int, next);
    QFETCH(int, lastItem);

    DigitSpanRun run;
    DigitSpanRun::Next outcome = DigitSpanRun::Next::Item;
    for (const QString &event : events) {
        // An event after a Stop or End means that the run finished earlier than the row says.
        QCOMPARE(outcome, DigitSpanRun::Next::Item);
        const int n = run.currentItem();
        // Each item is announced as presented before its answer or time-out is handed in, as the
        // screen would do.
        run.presented();
        if (event == QLatin1String("ok"))
            outcome = run.accept(DigitSpanRun::rightAnswer(n), 25);
        else if (event == QLatin1String("bad"))
            outcome = run.accept(QStringLiteral("1"), 30);
        else
            outcome = run.timeOut(event.mid(5));
    }
    QCOMPARE(int(outcome), next);
    // After End the run stands one past the last item, on 17; after Stop it stays on the item that
    // stopped it; otherwise it has moved on by one.
    QCOMPARE(run.currentItem(), next == int(DigitSpanRun::Next::End) ? 17 : (next == int(DigitSpanRun::Next::Item) ? lastItem + 1 : lastItem));

    // What the save receives: the answer and time of every item given, "not attempted" and 0 for the others.
    for (int n = 1; n <= DigitSpanRun::ItemCount; ++n) {
        // value() gives an empty string beyond the list, which marks the items never reached.
        const QString event = events.value(n - 1);
        QString answer = DigitSpanRun::NotAttempted;
        int time = 0;
        if (event == QLatin1String("ok")) {
            answer = DigitSpanRun::rightAnswer(n);
            time = 25;
        } else if (event == QLatin1String("bad")) {
            answer = QStringLiteral("1");
            time = 30;
        } else if (!event.isEmpty()) {
            const QString typed = event.mid(5);
            // A time-out keeps the typed digits only when they are right; otherwise the item
            // counts as not attempted. The time is the full limit either way.
            answer = typed == DigitSpanRun::rightAnswer(n) ? typed : DigitSpanRun::NotAttempted;
            time = DigitSpanRun::limitTenths(n);
        }
        QCOMPARE(run.answer(n), answer);
        QCOMPARE(run.time(n), time);
    }
}

QTEST_GUILESS_MAIN(tst_DigitSpanRules)
#include "tst_digitspanrules.moc"
