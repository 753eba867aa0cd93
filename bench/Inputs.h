#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// A photograph-like picture built at run time: smooth gradients with fine noise, so that JPEG
// has realistic work to do.
QImage SyntheticPhoto(int width, int height, QImage::Format format);

// A screen-like picture: flat window areas, title bars and lines of text-like marks, as a
// screenshot of a desktop has.
QImage SyntheticScreenshot(int width, int height);

// The P6 file of an image's pixels, as cjpeg reads it.
QByteArray PpmBytes(const QImage& image);

// Runs an outside program to its end, failing loudly when it does not succeed.
void RunProgram(const QString& program, const QStringList& arguments);

// cjpeg with the options the program's JPEG files are agreed to match.
void RunCjpeg(const QString& input, const QString& output);

// A plain user-space copy of one file to another: read it all, write it all.
void CopyFile(const QString& from, const QString& to);

// `count` copies of one 12-megapixel photograph's JPEG file in `folder`, and the PPM of its
// pixels for cjpeg.
struct TPhotoFiles {
    QStringList jpegs;
    QString ppm;
};
TPhotoFiles WritePhotoFiles(const QString& folder, int count);
