#include "platform/Bitmap.h"
#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/FileIO.h"

void TBitmap::LoadFromFile(const QString& path) {
    Assign(ReadBmp(ReadWholeFile(path)));
}

void TBitmap::SaveToFile(const QString& path) const {
    WriteWholeFile(path, WriteBmp(*this));
}
