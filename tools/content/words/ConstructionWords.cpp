/*
 * Turns each row of the word construction bank into a clip path and the phoneme text that
 * espeak-ng is to speak. loadConstructionWords first maps syllables to their sounds, then checks
 * the nine syllables of each row and passes the sounds of the first three to joinSyllableSounds.
 * Faults are gathered across the rows, and a fault in any bank row empties the whole result.
 */
#include "ConstructionWords.h"

#include "ContentTable.h"
#include "items/BankTable.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kivo::content {

QString joinSyllableSounds(const QStringList &phonemes)
{
    QString word;
    for (int i = 0; i < phonemes.size(); ++i) {
        // The marks are settled before the consonant test below, as a sound like "'gVt" would
        // otherwise not start with "g". The first syllable gains a mark only if it has none: "rId"
        // becomes "'rId", while "p'0m" stays.
        QString sound = phonemes.at(i);
        // espeak-ng marks stress with ' (primary) and , (secondary) before the vowel.
        if (i > 0)
            sound.remove(QLatin1Char('\'')).remove(QLatin1Char(','));
        else if (!sound.contains(QLatin1Char('\'')))
            sound.prepend(QLatin1Char('\''));
        // espeak-ng would turn "n" before "g" or "k" into "ng" across the syllables; a syllable break
        // ("-") keeps them apart. Elsewhere a break would change the vowel before it, so none is put.
        if (word.endsWith(QLatin1Char('n')) && (sound.startsWith(QLatin1Char('g')) || sound.startsWith(QLatin1Char('k'))))
            word += QLatin1Char('-');
        word += sound;
    }
    // Double square brackets make espeak-ng read the text as phoneme codes, not as spelling.
    return QStringLiteral("[[") + word + QStringLiteral("]]");
}

QList<ConstructionWord> loadConstructionWords(const QString &bankPath, const QString &syllablesPath,
                                              QStringList *errors)
{
    QString error;
    const auto bank = BankTable::load(bankPath, &error);
    if (!bank) {
        *errors << error;
        return {};
    }
    const auto sounds = ContentTable::load(syllablesPath, &error);
    if (!sounds) {
        *errors << error;
        return {};
    }
    // Blanks, square brackets and "-" are not allowed, so an entry cannot split the word, close
    // the [[ ]] early or bring its own syllable break.
    static const QRegularExpression phonemeRx(QStringLiteral("^[A-Za-z0-9:@'&,]+$"));
    // A syllable listed twice keeps the sounds of its later line.
    QHash<QString, QString> soundOf;
    for (const ContentRow &row : sounds->rows) {
        if (row.cells.size() != 2 || !phonemeRx.match(row.cell(1)).hasMatch())
            *errors << QStringLiteral("%1: a syllable and its phonemes, one word each").arg(sounds->where(row));
        else
            soundOf.insert(row.cell(0), row.cell(1));
    }
    if (bank->rows.size() != kConstructionBankItems) {
        *errors << QStringLiteral("%1: %2 items where the test needs %3")
                       .arg(bankPath)
                       .arg(bank->rows.size())
                       .arg(kConstructionBankItems);
        return {};
    }
    static const QRegularExpression syllableRx(QStringLiteral("^[a-z]+$"));
    // The order matters: the first three columns are the spoken syllables, taken by index below;
    // the six extras are only checked.
    static const QStringList columns{QStringLiteral("Syllable1"), QStringLiteral("Syllable2"), QStringLiteral("Syllable3"),
                                     QStringLiteral("extra1"),    QStringLiteral("extra2"),    QStringLiteral("extra3"),
                                     QStringLiteral("extra4"),    QStringLiteral("extra5"),    QStringLiteral("extra6")};
    QList<ConstructionWord> words;
    // Counted after the syllable table is read, so a bad line there empties the result only if a
    // bank row needs its syllable.
    const qsizetype before = errors->size();
    for (int r = 0; r < bank->rows.size(); ++r) {
        ConstructionWord word;
        word.row = r + 1;
        word.where = bank->where(r);
        word.relative = QStringLiteral("Sounds/Spelling/wc%1.wav").arg(word.row);
        // The set is new for each row, so different rows may share syllables.
        QSet<QString> seen;
        for (const QString &column : columns) {
            const QString syllable = bank->cell(r, column);
            if (!syllableRx.match(syllable).hasMatch())
                *errors << QStringLiteral("%1: %2 \"%3\" is not a syllable of lower-case letters").arg(word.where, column, syllable);
            else if (seen.contains(syllable))
                *errors << QStringLiteral("%1: \"%2\" stands twice among the nine syllables").arg(word.where, syllable);
            seen.insert(syllable);
        }
        QStringList phonemes;
        for (int i = 0; i < 3; ++i) {
            const QString syllable = bank->cell(r, columns.at(i));
            word.syllables << syllable;
            if (!soundOf.contains(syllable))
                *errors << QStringLiteral("%1: no sound for the syllable \"%2\" in %3").arg(word.where, syllable, syllablesPath);
            // A missing syllable adds an empty sound here; the error just recorded keeps the
            // resulting word from being returned.
            phonemes << soundOf.value(syllable);
        }
        word.speech = joinSyllableSounds(phonemes);
        words << word;
    }
    return errors->size() == before ? words : QList<ConstructionWord>{};
}

} // namespace kivo::content
