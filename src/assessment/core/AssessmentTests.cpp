/*
 * Keeps the table that links each test to its menu button, done-flag and first screen, and moves
 * between the tests and the menu through Navigation. open() runs the stored verbal routine, if
 * there is one, before it shows that test's title card.
 */
#include "assessment/core/AssessmentTests.h"

#include "platform/Navigation.h"
#include "platform/InputGate.h"

#include <QKeyEvent>

namespace AssessmentTests {

namespace {

std::function<void()> &startVerbalIQTest()
{
    // Empty until setStartVerbalIQTest fills it; a later call replaces the routine.
    static std::function<void()> routine;
    return routine;
}

} // namespace

const QList<TestInfo> &tests()
{
    static const QList<TestInfo> list = {
        {Test::NonVerbalReasoning, "HotLabel1", "Non-verbal Reasoning", "Reasoning", "Form20",
         "Pictures/Buttons/48/reasoning.png"},
        {Test::VerbalReasoning, "HotLabel2", "Verbal Reasoning", "VerbalIQ", "Form811",
         "Pictures/Buttons/48/verbal.png"},
        {Test::WordRecognition, "HotLabel3", "Word Recognition", "Reading", "Form25",
         "Pictures/Buttons/48/reading.png"},
        {Test::WordConstruction, "HotLabel4", "Word Construction", "Spelling", "Form35",
         "Pictures/Buttons/48/spelling.png"},
        {Test::Memory, "HotLabel5", "Memory", "Memory", "Form45", "Pictures/Buttons/48/memory.png"},
    };
    return list;
}

const TestInfo &info(Test test)
{
    // The enum value is the list index, so both must keep the same order: Test::Memory is 4 and
    // finds the fifth row, "Form45".
    return tests().at(static_cast<int>(test));
}

void open(Test test)
{
    // Calling an empty std::function throws, hence the test before the call.
    if (test == Test::VerbalReasoning && startVerbalIQTest())
        startVerbalIQTest()();
    Navigation::show(info(test).firstScreen);
}

void setStartVerbalIQTest(std::function<void()> routine)
{
    startVerbalIQTest() = std::move(routine);
}

void showThankYou()
{
    Navigation::show(QString::fromLatin1(kThankYou));
}

void backToTestsMenu()
{
    Navigation::show(QString::fromLatin1(kTestsMenu));
}

bool isLeaveKey(const QKeyEvent &key)
{
    // Modifiers are not looked at, so F4 with Shift or Ctrl counts too.
    return key.key() == Qt::Key_F4;
}

void keepLeaveKeyDuringHolds(QWidget *screen)
{
    kivo::InputGate::keepKeysDuringHolds(screen, [](const QKeyEvent &key) { return isLeaveKey(key); });
}

} // namespace AssessmentTests
