/*
 * Holds the helpers that the word construction screens share: the name of an item's sound, the
 * reset of the record's word rows, and the pairing of screen keys with factories. Both the
 * practice and the test screen reset the rows as they load.
 */
#include "assessment/wordconstruction/WordConstruction.h"

#include "platform/Navigation.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordconstruction/WordConstructionPracticeScreen.h"
#include "assessment/wordconstruction/WordConstructionTestScreen.h"
#include "assessment/wordconstruction/WordConstructionTitleScreen.h"

namespace WordConstruction {

QString wordSoundFile(int item)
{
    // Numbering starts at item 3, so item 27 plays wc25.wav.
    return sitting.soundFile(QStringLiteral("wc%1.wav").arg(item - 2));
}

void Clear_Array()
{
    TestRecord &record = testRecord();
    // Index 0 is left alone. "---" is also what the test stores for an empty row, so an item never
    // reached reads like one left unanswered.
    for (std::size_t n = 1; n <= 50; ++n) {
        record.PresentedWord[n] = QStringLiteral("---");
        record.ResponseWord[n] = QStringLiteral("---");
    }
}

void registerScreens()
{
    Navigation::registerScreen(QString::fromLatin1(kTitleCard),
                                         [] { return new WordConstructionTitleScreen; });
    Navigation::registerScreen(QString::fromLatin1(kPracticeScreen),
                                         [] { return new WordConstructionPracticeScreen; });
    Navigation::registerScreen(QString::fromLatin1(kTestScreen),
                                         [] { return new WordConstructionTestScreen; });
}

} // namespace WordConstruction
