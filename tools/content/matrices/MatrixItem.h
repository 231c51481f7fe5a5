#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kivo::content {

// The looks of one matrix cell that a rule can change.
enum class Attribute { Shape, Count, Size, Fill, Hand, Dot, Lines };
constexpr int kAttributeCount = 7;
QString attributeName(Attribute attribute);

// What one cell of a matrix shows; each attribute is an index into a small set of looks.
struct MatrixCell {
    int shape = 0; // 0..5: circle, square, triangle, diamond, hexagon, cross
    int count = 1; // 1..4 copies of the shape
    int size = 1;  // 0..2: small, middle, large
    int fill = 0;  // 0..3: outline, grey, black, hatched
    int hand = -1; // -1 none, else 0..7: a pointer from the centre, 45 degrees a step clockwise from up
    int dot = -1;  // -1 none, else 0..3: a dot in a corner, clockwise from the top left
    int lines = 0; // strokes across the cell, bits: 1 across, 2 down, 4 and 8 the two diagonals

    int get(Attribute attribute) const;
    void set(Attribute attribute, int value);
    bool operator==(const MatrixCell &) const = default;
};

// The values an attribute may take (without "none").
int attributeLowest(Attribute attribute);
int attributeHighest(Attribute attribute);

// A 3 x 3 matrix, row by row; cell 8 (bottom right) is the missing piece.
using MatrixGrid = std::array<MatrixCell, 9>;

struct MatrixItem {
    int number = 0;
    MatrixGrid grid;                    // grid[8] is the right answer
    std::array<MatrixCell, 6> answers;  // the six answer pictures, in place order
    int rightPlace = 6;                 // 1..6
    QStringList rules;                  // the rule of each attribute that changes, in words
};

// Item `number` (0..56) with its right answer in place `rightPlace` (1..6). Later items combine more
// rules: one progression up to item 10, two up to 25, three up to 40, then row-and-column
// distributions and overlaid strokes. The same arguments give the same item every time.
MatrixItem makeMatrixItem(int number, int rightPlace);

// Whether the matrix with `candidate` in its missing corner follows a rule on every attribute: a
// progression along the rows, down the columns or both (round the circle for the pointer and the
// dot), rows or columns of one look, each look once in every row and column, or strokes of the
// third cell being those of the first two that are not in both.
bool completesMatrix(const MatrixGrid &grid, const MatrixCell &candidate);

} // namespace kivo::content
