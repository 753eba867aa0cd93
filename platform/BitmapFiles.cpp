/*
 * Moves bitmaps to and from BMP files; decoding finishes before Assign, so a throwing read leaves
 * the former picture.
 */
#include "platform/Bitmap.h"
#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/FileIO.h"

void TBitmap::LoadFromFile(const QString& path) {
    LoadFromBytes(ReadWholeFile(path));
}

void TBitmap::LoadFromBytes(const QByteArray& file) {
    Assign(ReadBmp(file));
}

void TBitmap::SaveToFile(const QString& path) const {
    WriteWholeFile(path, WriteBmp(*this));
}
