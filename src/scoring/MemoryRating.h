#pragma once

#include <QString>

#include <array>

namespace kivo {

// The digit span has 16 items.
constexpr int DigitSpanItemCount = 16;

// `R1`..`R16` (right digit strings) or `C1`..`C16` (what was typed), indexed 1..16 (index 0 unused).
using DigitSpanAnswers = std::array<QString, DigitSpanItemCount + 1>;

// Matching character positions over the shorter of the two answers.
int ComputeScore(const QString &requested, const QString &chosen);

// Items answered exactly plus matching positions over all 16 items.
int memoryTotal(const DigitSpanAnswers &requested, const DigitSpanAnswers &chosen);

// Rating 1 (best) .. 9 (worst) for a total.
int ComputeMemoryRating(int total);

int Compute_Memory_DysRating(const DigitSpanAnswers &requested, const DigitSpanAnswers &chosen);

} // namespace kivo
