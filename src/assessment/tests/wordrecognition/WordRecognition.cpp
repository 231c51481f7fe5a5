/*
 * Holds what the word recognition screens have in common: the answer time, the sound paths and the
 * registration of the screens. timeLimitFor only works out a limit; it takes effect when it is
 * passed to setWordTimeLimit.
 */
#include "assessment/tests/wordrecognition/WordRecognition.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/tests/wordrecognition/WordRecognitionPracticeScreen.h"
#include "assessment/tests/wordrecognition/WordRecognitionTestScreen.h"
#include "assessment/tests/wordrecognition/WordRecognitionTitleScreen.h"

#include <QDir>

namespace WordRecognition {

namespace {
// Shared by all sittings: a limit set for a fast test, 80 tenths or 8 seconds, remains until the
// next call of setWordTimeLimit.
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
    // The name is appended as given, extension included, and whether the file exists is not
    // checked.
    return QDir(assessmentState().programFolder).filePath(QStringLiteral("Sounds/Reading/") + name);
}

void registerScreens()
{
    AssessmentNavigation::registerScreen(QString::fromLatin1(kTitleCard), [] { return new WordRecognitionTitleScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(kPracticeScreen),
                                         [] { return new WordRecognitionPracticeScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(kTestScreen), [] { return new WordRecognitionTestScreen; });
}

} // namespace WordRecognition
