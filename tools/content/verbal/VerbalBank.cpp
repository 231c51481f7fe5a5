/*
 * Reads the link-word table into items and names the sound clip of each word. loadVerbalBank stops
 * at the first fault, so a caller gets a whole bank or none. The clip functions count items and
 * words from 1, while the lists they read count from 0.
 */
#include "VerbalBank.h"

#include "items/BankTable.h"

namespace kivo::content {

std::optional<QList<VerbalItem>> loadVerbalBank(const QString &path, QString *error)
{
    const auto table = BankTable::load(path, error);
    if (!table)
        return std::nullopt;
    // This order becomes the order of VerbalItem::words, and so decides the clip numbers: the link
    // word must stay first.
    const QStringList wordColumns = {QStringLiteral("Link word"), QStringLiteral("Dist1"), QStringLiteral("Dist2"),
                                     QStringLiteral("Dist3"), QStringLiteral("Dist4"), QStringLiteral("Dist5")};
    for (const QString &column : wordColumns + QStringList{QStringLiteral("bmp_1"), QStringLiteral("bmp_2")}) {
        if (!table->columns.contains(column)) {
            *error = QStringLiteral("%1:1: no column %2").arg(path, column);
            return std::nullopt;
        }
    }
    // Further rows are allowed but not read, as the loop below stops at the fixed count.
    if (table->rows.size() < kVerbalItemCount) {
        *error = QStringLiteral("%1: %2 items, %3 are needed").arg(path).arg(table->rows.size()).arg(kVerbalItemCount);
        return std::nullopt;
    }
    QList<VerbalItem> bank;
    for (int r = 0; r < kVerbalItemCount; ++r) {
        VerbalItem item;
        item.pictures[0] = table->cell(r, QStringLiteral("bmp_1"));
        item.pictures[1] = table->cell(r, QStringLiteral("bmp_2"));
        for (const QString &column : wordColumns) {
            // Trimming comes before the test, so a cell of blanks counts as empty.
            const QString word = table->cell(r, column).trimmed();
            if (word.isEmpty()) {
                *error = QStringLiteral("%1: %2 is empty").arg(table->where(r), column);
                return std::nullopt;
            }
            item.words << word;
        }
        bank << item;
    }
    return bank;
}

QStringList fixedSecondPracticeWords()
{
    return {QStringLiteral("Fork"), QStringLiteral("Eat"), QStringLiteral("Knife"),
            QStringLiteral("Road"), QStringLiteral("Merge"), QStringLiteral("Junction")};
}

QString verbalWordClip(int item, int word)
{
    // The item is padded to three digits and the word follows as one: item 102, word 6 gives
    // W1026.wav.
    return QStringLiteral("Sounds/VerbalIQ/W%1%2.wav").arg(item, 3, 10, QLatin1Char('0')).arg(word);
}

QList<WordClip> verbalWordClips(const QList<VerbalItem> &bank)
{
    QList<WordClip> clips;
    for (int n = 1; n <= bank.size(); ++n) {
        // Item 2 is bank.at(1), but its clips take the fixed words, so "Fork" is W0021.wav even if
        // the row says otherwise.
        const QStringList words = n == 2 ? fixedSecondPracticeWords() : bank.at(n - 1).words;
        for (int w = 1; w <= 6; ++w)
            clips << WordClip{verbalWordClip(n, w), words.at(w - 1)};
    }
    return clips;
}

} // namespace kivo::content
