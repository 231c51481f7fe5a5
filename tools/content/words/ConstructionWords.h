#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo::content {

constexpr int kConstructionBankItems = 48;
// Speaking speed of the made-up words, words a minute.
constexpr int kConstructionWordsPerMinute = 140;

// The spoken word of one row of the word construction bank.
struct ConstructionWord {
    int row = 0;       // 1..48
    QStringList syllables; // Syllable1..3
    QString relative;  // "Sounds/Spelling/wc<row>.wav"
    QString speech;    // espeak-ng input: the joined phonemes inside [[ ]]
    QString where;     // the bank line, for messages
};

// Reads content/db/WordConstructionItems.tsv and the syllable sounds (content/words/syllables.tsv)
// and gives the 48 words to speak. A row must hold nine different syllables of lower-case letters,
// and each of its three syllables must have a sound; every fault is added to `errors`.
QList<ConstructionWord> loadConstructionWords(const QString &bankPath, const QString &syllablesPath,
                                              QStringList *errors);

// The espeak-ng phoneme input for syllables sounded as `phonemes`: one word, stressed on the first
// syllable ("p'0m", "r'Id", "'eIdZ" -> "[[p'0mrIdeIdZ]]"), with a break where espeak-ng would blend
// the sounds across the syllables ("s'an", "g'Vt" -> "[[s'an-gVt]]").
QString joinSyllableSounds(const QStringList &phonemes);

} // namespace kivo::content
