#pragma once

#include "MatrixItem.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kivo::content {

// One row of content/db/Reasoning_Items.tsv: the file names of an item's pictures and its right place.
struct ReasoningBankRow {
    int item = 0;          // row 1 is item 0
    QString grid;          // file name of the matrix picture
    std::array<QString, 6> answers; // file names of the six answer pictures, in place order
    int rightPlace = 0;    // Correct_answer_button
    double pValue = 0;     // P_Value
    QString where;         // "file:line"
};

constexpr int kReasoningBankItems = 57;
// Where the screens look for the bank's pictures, under the program folder.
inline QString reasoningPictureFolder() { return QStringLiteral("Pictures/Reasoning/"); }

// The 57 rows of the bank, checked: plain, distinct PNG file names, places 1..6 with item 0's right
// answer the sixth, P-values between 0 and 1 that never rise from one main-test item to the next. Errors name
// the line.
QList<ReasoningBankRow> loadReasoningBank(const QString &path, QStringList *errors);

struct MatrixPicture {
    QString relative; // under the program folder
    QImage image;
    QString where;
};

// The matrix and the six answer pictures of every item of the bank, drawn from the items' rules with
// each right answer in the place that the bank gives.
QList<MatrixPicture> drawReasoningBank(const QList<ReasoningBankRow> &rows);

} // namespace kivo::content
