/*
 * Fills the in-memory item banks from database tables and adds the fixed practice words. Each
 * loader on an open connection first has openBank() check the row count, then reads into a local
 * copy of its array and assigns that copy to the shared bank once every row has been read. The
 * argument-free loaders at the end wrap these in loadWithBoxes(), which opens the working database
 * and turns a failure or a short table into a plain false.
 */
#include "assessment/services/ItemBanks.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/services/TestRecord.h"
#include "common/DbTask.h"
#include "common/DbUi.h"
#include "platform/PathSeparators.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int ReasoningTimeLimit = 300; // tenths of a second, every item

// The bank's rows in table order; no value (and `shortBank` set) when fewer than `needed`.
bool openBank(kivo::Connection &db, kivo::Recordset &rows, const QString &table, int needed,
              std::optional<ShortBank> &shortBank)
{
    // Item numbers come from row positions, so the order must be fixed: without ORDER BY the
    // database may return the rows in any order, and words or pictures could land under other
    // numbers.
    rows.open(db, QStringLiteral("SELECT * FROM ") + kivo::quoteIdentifier(table) + QStringLiteral(" ORDER BY rowid"),
              kivo::LockType::ReadOnly);
    const qint64 count = rows.recordCount();
    if (count < needed) {
        shortBank = ShortBank{table, count, needed};
        return false;
    }
    rows.moveFirst();
    return true;
}

QString text(const kivo::Recordset &rows, const QString &field)
{
    // A NULL field becomes an empty string, so callers cannot tell a missing value from an empty
    // one.
    const QVariant v = rows.field(field);
    return v.isNull() ? QString() : v.toString();
}

// A picture named by the bank: only its file-name part, in the program's picture folder.
QString picturePath(const QString &folder, const QString &stored)
{
    // Slashes are unified first because QFileInfo splits at a backslash only on Windows. A stored
    // "D:\Bank\m01.bmp" gives "m01.bmp", which is then looked for in `folder`, whatever directory
    // the table names.
    return QDir(folder).filePath(QFileInfo(kivo::withForwardSlashes(stored)).fileName());
}

bool loadWithBoxes(const std::function<std::optional<ShortBank>(kivo::Connection &)> &load)
{
    // Set from inside the task and read after it, so the short-bank box is shown only once the
    // database work is over. A task that fails returns false before this value is looked at.
    std::optional<ShortBank> shortBank;
    if (!kivo::runDbTask(assessmentState().dataConnectionString,
                         [&](kivo::Connection &db) { shortBank = load(db); }))
        return false;
    if (shortBank) {
        kivo::dbUi().okBox(shortBank->message());
        return false;
    }
    return true;
}

} // namespace

ItemBanks &itemBanks()
{
    // One instance for the whole program, created on the first call; the loaders fill it and the
    // screens read it through this same reference.
    static ItemBanks banks;
    return banks;
}

QString ShortBank::message() const
{
    return QStringLiteral("The table %1 holds %2 rows; the test needs %3. The test cannot start.")
        .arg(table)
        .arg(rows)
        .arg(needed);
}

void Set_Word_Recognition_Practice_Items(ItemBanks &banks)
{
    const std::array<std::array<const char *, 5>, 4> items{{
        {"road", "rowd", "rowde", "rowst", "rewad"},
        {"shirt", "shert", "shurt", "showt", "stirk"},
        {"money", "monney", "monie", "moundy", "montey"},
        {"compact", "compract", "compurt", "crommact", "compick"},
    }};
    // The table counts from 0 and the items from 1, so row 0 ("road") becomes item 1. Column 0 is
    // the target and columns 1 to 4 keep their index as distractor numbers.
    for (std::size_t i = 0; i < items.size(); ++i) {
        WordRecognitionEntry &e = banks.WordRecognitionItem[i + 1];
        e.TargetWord = QString::fromLatin1(items[i][0]);
        for (std::size_t d = 1; d <= 4; ++d)
            e.Distractor[d] = QString::fromLatin1(items[i][d]);
    }
}

void Set_Word_Construction_Practice_Items(ItemBanks &banks)
{
    const std::array<std::array<const char *, 9>, 2> items{{
        {"pom", "rid", "age", "por", "mage", "rage", "pod", "mid", "mor"},
        {"sub", "ro", "mast", "sum", "sur", "rost", "tub", "bast", "mor"},
    }};
    for (std::size_t i = 0; i < items.size(); ++i) {
        WordConstructionEntry &e = banks.WordConstructionItem[i + 1];
        // Columns 0 to 2 are the syllables, so syllable 1 is column 0.
        for (std::size_t s = 1; s <= 3; ++s)
            e.Syllable[s] = QString::fromLatin1(items[i][s - 1]);
        // The extras follow the three syllables: extra 1 is column 3 ("por" in the first row) and
        // extra 6 is column 8, the last one.
        for (std::size_t x = 1; x <= 6; ++x)
            e.Extra[x] = QString::fromLatin1(items[i][x + 2]);
    }
}

std::optional<ShortBank> loadReasoningItems(kivo::Connection &db, const QString &programFolder, ItemBanks &banks,
                                            TestRecord &record)
{
    kivo::Recordset rows;
    std::optional<ShortBank> shortBank;
    if (!openBank(db, rows, QStringLiteral("Reasoning_Items"), ReasoningBankRows, shortBank))
        return shortBank;
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Pictures/Reasoning"));
    // A copy, not a reference: if reading a row throws, the bank keeps its earlier contents
    // instead of a mix of old and new items.
    auto items = banks.MatrixItem;
    // Items count from 0 here, unlike the word tests, so the first row is item 0 and the last is
    // item 56.
    for (int n = 0; n < ReasoningBankRows; ++n, rows.moveNext()) {
        MatrixItemEntry &item = items[std::size_t(n)];
        item.GridPicture = picturePath(folder, text(rows, QStringLiteral("URL_to_grid_picture")));
        for (int b = 1; b <= 6; ++b)
            item.AnswerPicture[std::size_t(b)] = picturePath(folder, text(rows, QStringLiteral("URL_to_button_%1").arg(b)));
        item.RightAnswer = rows.field(QStringLiteral("Correct_answer_button")).toInt();
        item.TimeLimit = ReasoningTimeLimit;
    }
    // From here on no database call follows, so the bank and the cleared times change together.
    banks.MatrixItem = items;
    for (int n = 0; n < ReasoningBankRows; ++n)
        record.ItemTime[std::size_t(n)] = 0;
    return std::nullopt;
}

std::optional<ShortBank> loadWordRecognitionItems(kivo::Connection &db, ItemBanks &banks, TestRecord &record)
{
    kivo::Recordset rows;
    std::optional<ShortBank> shortBank;
    if (!openBank(db, rows, QStringLiteral("WordRecognitionItems"), WordBankRows, shortBank))
        return shortBank;
    constexpr int first = 5; // items 1..4 are the practice
    auto items = banks.WordRecognitionItem;
    // The first row is item 5 and the 48th is item 52. The slots below 5 are left to the practice
    // items.
    for (int n = first; n < first + WordBankRows; ++n, rows.moveNext()) {
        WordRecognitionEntry &item = items[std::size_t(n)];
        item.TargetWord = text(rows, QStringLiteral("Target_word"));
        for (int d = 1; d <= 4; ++d)
            item.Distractor[std::size_t(d)] = text(rows, QStringLiteral("Distractor%1").arg(d));
    }
    banks.WordRecognitionItem = items;
    // Must come after the assignment above, which overwrites the whole array, practice slots
    // included, with a copy taken before the practice items were set.
    Set_Word_Recognition_Practice_Items(banks);
    // Only the times of the items just loaded are cleared; the practice items' slots keep theirs.
    for (int n = first; n < first + WordBankRows; ++n)
        record.ItemTime[std::size_t(n)] = 0;
    return std::nullopt;
}

// Takes no record, unlike the other two loaders, so the item times are left as they are.
std::optional<ShortBank> loadWordConstructionItems(kivo::Connection &db, ItemBanks &banks)
{
    kivo::Recordset rows;
    std::optional<ShortBank> shortBank;
    if (!openBank(db, rows, QStringLiteral("WordConstructionItems"), WordBankRows, shortBank))
        return shortBank;
    // The first row is therefore item 3 and the 48th is item 50, the last slot of the 51-element
    // array.
    constexpr int first = 3; // items 1..2 are the practice
    auto items = banks.WordConstructionItem;
    for (int n = first; n < first + WordBankRows; ++n, rows.moveNext()) {
        WordConstructionEntry &item = items[std::size_t(n)];
        for (int s = 1; s <= 3; ++s)
            item.Syllable[std::size_t(s)] = text(rows, QStringLiteral("Syllable%1").arg(s));
        for (int x = 1; x <= 6; ++x)
            item.Extra[std::size_t(x)] = text(rows, QStringLiteral("extra%1").arg(x));
    }
    banks.WordConstructionItem = items;
    // Again after the assignment, so that the copied array does not overwrite the practice slots.
    Set_Word_Construction_Practice_Items(banks);
    return std::nullopt;
}

bool Load_Reasoning_Items()
{
    // The program folder and the shared objects are looked up when the task runs, not when the
    // lambda is made.
    return loadWithBoxes([](kivo::Connection &db) {
        return loadReasoningItems(db, assessmentState().programFolder, itemBanks(), testRecord());
    });
}

bool Load_Word_Recognition_Items()
{
    return loadWithBoxes([](kivo::Connection &db) { return loadWordRecognitionItems(db, itemBanks(), testRecord()); });
}

bool Load_Word_Construction_Items()
{
    return loadWithBoxes([](kivo::Connection &db) { return loadWordConstructionItems(db, itemBanks()); });
}
