#pragma once

// The item banks of the three tests that read theirs from the working database, in memory.
//
// A test's first screen calls its loader when it opens: Load_Reasoning_Items() (the non-verbal
// test), Load_Word_Recognition_Items() or Load_Word_Construction_Items() (the word tests' practice
// screens). On false it goes back to the tests menu: a box has said why (a database error, or a
// bank with fewer rows than the test needs) and the banks are as they were. On true it reads
// itemBanks().MatrixItem[n], .WordRecognitionItem[n] or .WordConstructionItem[n] by item number.
//
// Rows are taken by position in table order (rowid): the n-th row is a fixed item number,
// whatever it holds; rows beyond those needed are ignored.

#include <QString>

#include <array>
#include <optional>

namespace kivo {
class Connection;
}
struct TestRecord;

struct MatrixItemEntry
{
    QString GridPicture;                  // full path of the matrix picture
    std::array<QString, 7> AnswerPicture; // 1..6: full paths of the answer pictures, in place order
    int RightAnswer = 0;                  // 1..6 (item 0's answer is always the sixth picture)
    int TimeLimit = 0;                    // tenths of a second
};

struct WordRecognitionEntry
{
    QString TargetWord;
    std::array<QString, 5> Distractor; // 1..4
};

struct WordConstructionEntry
{
    std::array<QString, 4> Syllable; // 1..3, in order
    std::array<QString, 7> Extra;    // 1..6
};

struct ItemBanks
{
    std::array<MatrixItemEntry, 65> MatrixItem;                 // items 0..56
    std::array<WordRecognitionEntry, 61> WordRecognitionItem;   // items 1..52; 1..4 the practice
    std::array<WordConstructionEntry, 51> WordConstructionItem; // items 1..50; 1..2 the practice
};

ItemBanks &itemBanks();

// Rows each bank must hold.
inline constexpr int ReasoningBankRows = 57;
inline constexpr int WordBankRows = 48;

// The fixed practice items.
void Set_Word_Recognition_Practice_Items(ItemBanks &banks);
void Set_Word_Construction_Practice_Items(ItemBanks &banks);

// A bank with fewer rows than its test reads.
struct ShortBank
{
    QString table;
    qint64 rows = 0;
    int needed = 0;
    // "The table <table> holds <rows> rows; the test needs <needed>. The test cannot start."
    QString message() const;
};

// The loaders on an open database. They fill `banks` (and clear the item times of `record` as
// each test's loader does) only when the bank is long enough; otherwise they change nothing and
// name the short bank. Database errors throw DbError. Picture names are reduced to their
// file-name part and put in the program folder's Pictures/Reasoning/.
std::optional<ShortBank> loadReasoningItems(kivo::Connection &db, const QString &programFolder, ItemBanks &banks,
                                            TestRecord &record);
std::optional<ShortBank> loadWordRecognitionItems(kivo::Connection &db, ItemBanks &banks, TestRecord &record);
std::optional<ShortBank> loadWordConstructionItems(kivo::Connection &db, ItemBanks &banks);

// The same for the program's banks, its working database and the record of the run, with the
// boxes described above.
bool Load_Reasoning_Items();
bool Load_Word_Recognition_Items();
bool Load_Word_Construction_Items();
