#pragma once

// The items of the verbal reasoning test, shared by its practice and test screens: the bank of six
// words per item (word 1 the link word, words 2..6 the distractors), the two picture ids per item,
// the random order of the words on the buttons, the word sounds, and the picture fetch.
//
// Items are numbered 1 to 102: 1 and 2 the practice, 3 to 12 the probes, 13 to 102 the main test.

#include "assessment/services/ItemBanks.h"
#include "scoring/VerbalScoring.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace kivo {
class Connection;
}

using kivo::VerbalItemCount;

struct VerbalBank
{
    std::array<QString, VerbalItemCount * 6 + 1> VerbalWord; // word k of item n at (n - 1) * 6 + k
    std::array<qint32, VerbalItemCount + 1> PictureID1{};    // items 1..102
    std::array<qint32, VerbalItemCount + 1> PictureID2{};

    // Word w (1..6) of item n.
    const QString &word(int n, int w) const { return VerbalWord[std::size_t((n - 1) * 6 + w)]; }
};

// The program-wide state of the verbal test.
struct VerbalState
{
    VerbalBank bank;
    std::array<int, 7> WordOrder{0, 1, 2, 3, 4, 5, 6}; // 1..6: button k shows word WordOrder[k + 1]
    int VerbalPracticeItem = 1;
    bool InVerbalPractice = true;
    bool bankLoaded = false; // the last start read a whole bank
    QString SoundFolder; // the program folder's Sounds/VerbalIQ/
};

VerbalState &verbalState();

// Practice item 2 is always this one, whatever the bank's row 2 holds (its pictures still come
// from row 2 of the picture index).
void Set_Verbal_Practice_Item(VerbalBank &bank);

// Reads the first 102 rows of `VerbalIQ_Items` and of the picture index `VIQ_Indeces_Table`; an
// empty cell reads as an empty word (or picture id 0). The bank is filled only when both tables
// hold enough rows; otherwise it is left as it was and the short table is named. Database errors
// throw DbError.
std::optional<ShortBank> loadVerbalIQItems(kivo::Connection &data, kivo::Connection &images, VerbalBank &bank);

// The same for the program's databases and verbalState(), with the boxes of the item banks: false
// when the test cannot start (a box has said why).
bool Load_VerbalIQ_Items();

// Run by the tests menu before the verbal title card: the practice from its start, the sound
// folder, the bank afresh. False when the bank could not be loaded.
bool Start_VerbalIQ_Test();

// A new WordOrder: a permutation of 1..6 from the run's one random generator.
void Make_Word_Order();

// "W" + the item as three digits + the word digit + ".wav": item 9 word 3 is "W0093.wav".
QString wordSoundName(int item, int word);

// The picture `id` of the image database, decoded in memory; a null image when the database
// cannot be opened, holds no such picture or the bytes are no picture. The image database is
// opened read-only and never created.
QImage fetchVerbalPicture(const QString &imageConnectionString, qint32 id);
