#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Reads a binary PPM (P6) or PGM (P5) file with maxval 255 as an RGB888 image, grey levels
// spread to all three channels; a null image when the bytes are not such a file.
QImage ReadPnm(const QByteArray& bytes);
// The P6 file of an image's pixels.
QByteArray WritePpm(const QImage& image);

struct TToolResult {
    int exitCode = -1;
    QByteArray output;
};
// Runs a program of this machine to its end, feeding it nothing.
TToolResult RunTool(const QString& program, const QStringList& arguments);

// Whether cjpeg and djpeg (libjpeg-turbo-progs) are installed.
bool HaveJpegTools();
// The file cjpeg makes of an image's pixels with the program's JPEG settings (quality 90, the
// floating-point DCT, baseline), run on this machine.
QByteArray Cjpeg(const QImage& pixels);

// The folder of third-party sample files in the sources (tests/data).
QString TestDataDir();

// The largest difference of one channel between two images of the same size, or -1 when their
// sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b);
