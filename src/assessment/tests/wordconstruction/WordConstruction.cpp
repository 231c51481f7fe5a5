/*
 * Holds what the word construction screens have in common: the answer time, the sound paths, the
 * reset of the word rows and the registration of the screens. The time limit is one variable for
 * the whole program, so the title card has to set it before the test screen reads it.
 */
#include "assessment/tests/wordconstruction/WordConstruction.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/TestRecord.h"
#include "assessment/tests/wordconstruction/WordConstructionPracticeScreen.h"
#include "assessment/tests/wordconstruction/WordConstructionTestScreen.h"
#include "assessment/tests/wordconstruction/WordConstructionTitleScreen.h"

#include <QDir>

namespace WordConstruction {

namespace {
// Starts at the normal limit, which applies until a value is set; a value once set stays for later
// sittings until it is replaced.
int s_wordTimeLimit = NormalTimeLimit;
}

int WordTimeLimit()
{
    return s_wordTimeLimit;
}

void setWordTimeLimit(int tenths)
{
    s_wordTimeLimit = tenths;
}

int timeLimitFor(const QString &testMode)
{
    return isFastMode(testMode) ? FastTimeLimit : NormalTimeLimit;
}

QString soundFile(const QString &name)
{
    return QDir(assessmentState().programFolder).filePath(QStringLiteral("Sounds/Spelling/") + name);
}

QString wordSoundFile(int item)
{
    // Items 1 and 2 are practice, so file numbers run two behind: item 10 plays wc8.wav. The item
    // is not checked; 2 would give wc0.wav.
    return soundFile(QStringLiteral("wc%1.wav").arg(item - 2));
}

void Clear_Array()
{
    TestRecord &record = testRecord();
    // Starts at 1 because items index the arrays directly. Scores, times and entries above 50 keep
    // their values, so this does not replace TestRecord::clear().
    for (std::size_t n = 1; n <= 50; ++n) {
        record.PresentedWord[n] = QStringLiteral("---");
        record.ResponseWord[n] = QStringLiteral("---");
    }
}

void registerScreens()
{
    AssessmentNavigation::registerScreen(QString::fromLatin1(kTitleCard),
                                         [] { return new WordConstructionTitleScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(kPracticeScreen),
                                         [] { return new WordConstructionPracticeScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(kTestScreen),
                                         [] { return new WordConstructionTestScreen; });
}

} // namespace WordConstruction
