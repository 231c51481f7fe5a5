#pragma once

#include <QString>

namespace kivo {

// The five done-flags of a person as read from `People`; a test counts as done when its flag is above 0.
struct TestsDone
{
    int Reasoning = 0;
    int VerbalIQ = 0;
    int Reading = 0;
    int Spelling = 0;
    int Memory = 0;

    bool allDone() const { return Reasoning > 0 && VerbalIQ > 0 && Reading > 0 && Spelling > 0 && Memory > 0; }
};

// The scoring results of one person.
struct PersonScores
{
    int NonVerbalCategory = 0;  // 1 Low .. 5 High; 0 not taken
    int VerbalCategory = 0;     // same scale
    int ConstructionRating = 0; // 1 (best) .. 9 (worst); 0 not taken
    int RecognitionRating = 0;
    int MemoryRating = 0;
    int RatingSum = 0;
    QString RuleCategory; // "Special_A", "Special_B", "Normal", "No_Cat" or empty
    QString Probability;  // "High", "Moderate", "Borderline", "Low", "Not determined" or "N/A"
    bool PartiallyTested = false;
    QString RecognitionColour; // "green", "orange" or "red"
    QString ConstructionColour;
    QString MemoryColour;

    bool operator==(const PersonScores &) const = default;
};

} // namespace kivo
