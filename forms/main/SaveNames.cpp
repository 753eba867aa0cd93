/*
 * Reads the wanted format out of a save name and builds numbered names from it.
 */
#include "forms/main/SaveNames.h"

bool NameAsks(const QString& name, TSaveFormat format) {
    return name.toUpper().contains(format == TSaveFormat::Jpeg ? QStringLiteral(".JPG")
                                                               : QStringLiteral(".BMP"));
}

QString NumberedFileName(const QString& name, int index) {
    const qsizetype filePart = name.lastIndexOf('/') + 1;
    const qsizetype dot = name.lastIndexOf('.');
    // In "/a.b/pic" the last dot (2) lies before the file part (5), so index 7 goes at the end:
    // "/a.b/pic7".
    const qsizetype extension = dot >= filePart ? dot : name.size();
    return name.left(extension) + QString::number(index) + name.mid(extension);
}
