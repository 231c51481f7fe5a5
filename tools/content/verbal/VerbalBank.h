#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivo::content {

// The link-word bank as the test program takes it: 102 items of six words, word 1 the link word and
// words 2..6 the distractors; item 2's words are fixed by the program, whatever its row holds.
inline constexpr int kVerbalItemCount = 102;

struct VerbalItem {
    QString pictures[2]; // bmp_1, bmp_2
    QStringList words;   // six words
};

// Reads the first 102 rows of content/db/VerbalIQ_Items.tsv.
// Fails on fewer than 102 rows, a missing column or an empty word.
std::optional<QList<VerbalItem>> loadVerbalBank(const QString &path, QString *error);

// The words item 2 always shows, link word first.
QStringList fixedSecondPracticeWords();

// "Sounds/VerbalIQ/W0093.wav": the clip of word 1..6 of item 1..102.
QString verbalWordClip(int item, int word);

struct WordClip {
    QString path; // relative to the program folder
    QString word; // what it says
};

// The 612 word clips of the bank, item 2's saying its fixed words.
QList<WordClip> verbalWordClips(const QList<VerbalItem> &bank);

} // namespace kivo::content
