#pragma once

#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

// How the five tests meet the tests menu.
//
// Opening. The tests menu ends itself and shows the test's first screen by its key in the screen
// registry (Navigation), in the fixed order of the menu:
//     Non-verbal Reasoning  "Form20"   title card                      done-flag `Reasoning`
//     Verbal Reasoning      "Form811"  title card, after the routine   done-flag `VerbalIQ`
//                                      set by setStartVerbalIQTest()
//     Word Recognition      "Form25"   title card                      done-flag `Reading`
//     Word Construction     "Form35"   title card                      done-flag `Spelling`
//     Memory                "Form45"   title card                      done-flag `Memory`
// A test registers its screens in registerAssessmentScreens() (AssessmentScreens.cpp) under these
// keys; until it does, a placeholder opens whose "Menu" leads back to the tests menu.
//
// Ending. After its saver has written the result and the done-flag, a test calls showThankYou():
// "Thank you" for four seconds, then the tests menu, which ticks the test and hands back to the
// module menu, without showing itself, once all five flags are set.
// Abandoning (F4). The test calls backToTestsMenu(); nothing is saved.
//
// Level and mode. assessmentState().ReasoningLevel and .TestMode hold the current test taker's
// reasoning level and "FAST" / "NORMAL"; the tests menu sets them on every opening after the
// non-verbal test. The word tests compare TestMode exactly with "FAST".
namespace AssessmentTests {

inline constexpr char kTestsMenu[] = "Form42";
inline constexpr char kThankYou[] = "Form49";

enum class Test { NonVerbalReasoning, VerbalReasoning, WordRecognition, WordConstruction, Memory };

struct TestInfo
{
    Test test;
    QString button;      // the tests menu's hot label: "HotLabel1" .. "HotLabel5"
    QString caption;     // "Non-verbal Reasoning", ...
    QString doneFlag;    // column of `People`
    QString firstScreen; // registry key of the screen the test opens with
    QString picture;     // the button's picture in the program folder
};

// The five tests in the order of the menu.
const QList<TestInfo> &tests();
const TestInfo &info(Test test);

// Opens a test: the routine that goes before it (Verbal Reasoning), then its first screen.
void open(Test test);
// The routine the verbal reasoning test needs before its title card: its bank, pictures and
// practice state afresh. Set by the verbal reasoning test when it registers its screens.
void setStartVerbalIQTest(std::function<void()> routine);

// After a test's result is saved: the thank-you screen, then the tests menu.
void showThankYou();
// A test left with F4: straight back to the tests menu.
void backToTestsMenu();
// True for the key that leaves a test: F4.
bool isLeaveKey(const QKeyEvent &key);
// The leave key, and no other, is kept for `screen` while a sound or pause holds the program and
// arrives when the hold ends.
void keepLeaveKeyDuringHolds(QWidget *screen);

} // namespace AssessmentTests
