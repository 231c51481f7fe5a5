#pragma once

// The run of the test in progress, as the tests fill it and the savers (ResultSaver.h) store it.
//
// A test screen calls testRecord().clear() when it starts, fills the fields it uses while it
// runs (item numbers index the arrays directly: ItemMark[7] is item 7), sets TestSeconds at its
// end and then calls its saver. One record for the whole run, shared by every test and person.

#include <QString>

#include <array>

struct TestRecord
{
    std::array<QString, 110> ItemMark;      // "P" right, "F" wrong, "---" not given
    std::array<int, 61> ItemTime{};         // tenths of a second; 0 if not given
    std::array<int, 61> ItemScore{};        // word tests 1 right or 0 (set by their savers)
    std::array<QString, 61> PresentedWord;  // the word (or the three syllables joined) presented
    std::array<QString, 61> ResponseWord;   // the word chosen (or the answer slots joined)
    double TestSeconds = 0.0;               // the whole test in seconds
    int ReadingPractices = 0;
    int SpellingPractices = 0;
    std::array<QString, 17> SpanAnswer;     // items 1..16: the right digit string
    std::array<QString, 17> SpanResponse;   // items 1..16: the digits typed, or "not attempted"
    int MemoryPractices = 0;
    std::array<QString, 103> RequestedWord; // items 0..102
    std::array<QString, 103> ChosenWord;
    std::array<int, 131> VerbalTime{};      // whole tenths

    // Every text "---" (digit strings empty), every number 0.
    void clear();
};

TestRecord &testRecord();
