#pragma once

#include "common/launch/LaunchArguments.h"
#include "scoring/ReasoningLevel.h"

#include <QString>

#include <optional>

// The person taking the tests in this run of the program.
struct CurrentStudentRecord
{
    QString StudentCode;
    QString Surname;
    QString Forename;
    QString DOB; // "dd/mm/yy"
};

// What the start form of the assessment program sets up once and every screen reads for the rest
// of the run, plus the few values the screens hand on to one another.
struct AssessmentState
{
    QString programFolder;          // the folder of the program file
    QString workingDatabasePath;
    QString templatePath;
    QString dataFolder;             // with its trailing "/"
    QString dataConnectionString;   // "Provider=...;Data Source=" + the working database
    QString imageConnectionString;  // "Provider=...;Data Source=" + the image database beside it

    // People rows as the module menu last counted them, plus the registrations since; empty until
    // the menu has first counted.
    std::optional<qint64> registeredCount;
    // Difficulty values of the matrix items, read by each opening of the module menu.
    std::optional<kivo::ReasoningPValues> reasoningPValues;

    CurrentStudentRecord CurrentStudent;

    // The current test taker's non-verbal reasoning level (1 low .. 5 high) and the word tests'
    // mode, "FAST" at level 5, else "NORMAL". Worked out each time the tests menu opens for
    // someone who has done the non-verbal test (and when that test is saved); 0 and empty until
    // then, and again when the stored answers cannot be scored. The word tests read them here.
    int ReasoningLevel = 0;
    QString TestMode;

    kivo::LaunchArguments launch;
};

AssessmentState &assessmentState();
// The word tests' short answer times apply only when the mode is exactly "FAST" (case and every character).
inline bool isFastMode(const QString &testMode)
{
    return testMode == QLatin1String("FAST");
}
// Back to the values before start-up (tests start each case afresh).
void resetAssessmentState();

inline constexpr char kAssessmentDisplayName[] = "KIVO Vavu";
