/*
 * Sets up navigation for the assessment program and ties each form name to the factory of its
 * screen. The menu, login and non-verbal screens are registered here, while the other tests bring
 * their own registration functions. It has to run before the first Navigation::show of these
 * names, or the name finds no factory and the placeholder opens.
 */
#include "assessment/core/AssessmentScreens.h"

#include "platform/Navigation.h"
#include "assessment/core/SelfRegistrationScreen.h"
#include "assessment/core/LoginScreen.h"
#include "assessment/core/ModuleMenu.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/PendingScreen.h"
#include "common/launch/ModuleLaunch.h"
#include "assessment/nonverbal/NonVerbalTestScreen.h"
#include "assessment/nonverbal/ReasoningTitleScreen.h"
#include "assessment/verbal/VerbalScreens.h"
#include "assessment/wordrecognition/WordRecognition.h"
#include "assessment/workingmemory/WorkingMemoryScreens.h"
#include "assessment/wordconstruction/WordConstruction.h"

void registerAssessmentScreens()
{
    Navigation::setUp(
        // Made while the opener is still the current screen: its way back leads there.
        [](const QString &name) -> kivo::ScreenBase * {
            const QString opener = Navigation::currentName();
            // If "Form42" opens a name without a factory, the placeholder leads back to "Form42";
            // with no current screen it leads to "Form77".
            return new PendingScreen(name, opener.isEmpty() ? QStringLiteral("Form77") : opener);
        },
        [](bool returnToShell) {
            // The state is read when the program ends, not here, so the folder and launch data may
            // still be empty at registration.
            if (returnToShell)
                kivo::returnToShell(assessmentState().programFolder, assessmentState().launch);
        });
    // The factories construct nothing yet; each call makes a new screen, so its members start
    // afresh at every opening.
    Navigation::registerScreen(QStringLiteral("Form77"), [] { return new ModuleMenu; });
    Navigation::registerScreen(QStringLiteral("Form13"), [] { return new SelfRegistrationScreen; });
    Navigation::registerScreen(QStringLiteral("Form80"), [] { return new LoginScreen; });
    Navigation::registerScreen(QStringLiteral("Form42"), [] { return new TestsMenuScreen; });
    Navigation::registerScreen(QStringLiteral("Form49"), [] { return new ThankYouScreen; });
    Navigation::registerScreen(QStringLiteral("Form20"), [] { return new ReasoningTitleScreen; });
    Navigation::registerScreen(QString::fromLatin1(NonVerbalTestScreen::kFormName),
                                         [] { return new NonVerbalTestScreen; });
    registerVerbalScreens();
    WordRecognition::registerScreens();
    registerWorkingMemoryScreens();
    WordConstruction::registerScreens();
}
