#pragma once

#include "MatrixItem.h"

#include <QImage>

namespace kivo::content {

// Sizes in pixels: the matrix is 363 x 363, a 3 x 3 grid of 121-pixel cells; the inside of a cell,
// and so an answer picture, is 117 x 117 and starts one pixel into its cell. The test screen lays
// the right answer over the missing corner at (243, 243), where it fills the inside exactly.
constexpr int kMatrixSide = 363;
constexpr int kMatrixCellPitch = 121;
constexpr int kMatrixCellInset = 1;
constexpr int kAnswerSide = 117;

// One cell's picture, 117 x 117, on white.
QImage drawMatrixCell(const MatrixCell &cell);

// The matrix with its bottom-right cell left empty (pale grey).
QImage drawMatrixGrid(const MatrixGrid &grid);

} // namespace kivo::content
