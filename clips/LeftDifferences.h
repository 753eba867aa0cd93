#pragma once

#include <QtGlobal>

// Neighbouring pixels of photos and screenshots differ little, so the journal stores each byte
// of a row as its difference from the same byte of the pixel `stride` bytes to its left: deflate
// finds far more to shorten. The first pixel of a row is kept as it is.
void LeftDifferences(const uchar* row, qint64 size, qint64 stride, uchar* out);
// Undoes LeftDifferences; `differences` may be `row` itself.
void UndoLeftDifferences(const uchar* differences, qint64 size, qint64 stride, uchar* row);
