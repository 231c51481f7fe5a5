/*
 * Pairs the keys of the title card, practice and test screens of word recognition with factories
 * that each create a new screen, so that navigation can open them by key; registration has to come
 * before the first use.
 */
#include "assessment/wordrecognition/WordRecognition.h"

#include "assessment/wordrecognition/WordRecognitionPracticeScreen.h"
#include "assessment/wordrecognition/WordRecognitionTestScreen.h"
#include "assessment/wordrecognition/WordRecognitionTitleScreen.h"
#include "platform/Navigation.h"

namespace WordRecognition {

void registerScreens()
{
    Navigation::registerScreen(QString::fromLatin1(kTitleCard), [] { return new WordRecognitionTitleScreen; });
    Navigation::registerScreen(QString::fromLatin1(kPracticeScreen), [] { return new WordRecognitionPracticeScreen; });
    Navigation::registerScreen(QString::fromLatin1(kTestScreen), [] { return new WordRecognitionTestScreen; });
}

} // namespace WordRecognition
