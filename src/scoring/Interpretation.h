#pragma once

#include "scoring/PersonScores.h"

#include <QString>

#include <array>

namespace kivo {

// The four interpretation lines of a person, slots 0..3; a slot with no text stays empty.
using InterpretationLines = std::array<QString, 4>;

// Letter sets in C, R, M order (Word Construction, Word Recognition, Working Memory); a rating of 0 (not
// taken) is in no set.
QString FindRedScores(const PersonScores &scores);
QString FindAmberScores(const PersonScores &scores);
QString FindGreenScores(const PersonScores &scores);

// Outcome code 1..17 from the rule category, the non-verbal category and the probability; 0 for the
// normal rule's "Borderline" with a non-verbal category of 1 or 2, which has no code.
int outcomeCode(const PersonScores &scores);

QString CautionText(int outcome, const PersonScores &scores);
QString PartiallyTestedText(int nonVerbalCategory);

// Composes the lines from a person's scores (the probability as computed, before any "N/A").
InterpretationLines SummaryPanel(const PersonScores &scores);

// The non-empty lines in order, each followed by a carriage return.
QString Compose_Notes(const InterpretationLines &lines);

} // namespace kivo
