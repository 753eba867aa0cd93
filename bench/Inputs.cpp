/*
 * Builds the benchmarks' pictures from arithmetic alone, so every run gets the same pixels, and
 * turns them into files for both sides. One photograph is encoded to JPEG once and written out
 * many times, and its pixels also go into a PPM for cjpeg. Outside tools run synchronously, so a
 * timed step covers their whole run. A tool or copy that fails here ends the process with code 2
 * rather than yielding a false figure.
 */
#include "Inputs.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "platform/base/FileIO.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/image/Bitmap.h"

QImage SyntheticPhoto(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_RGB32);
    // The xorshift state starts from a fixed, nonzero seed; from zero it would stay zero and give
    // no noise.
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = static_cast<int>(noise & 15);
            // Sums past 255 wrap to dark instead of clamping: at x = 5999 of 6000 the red gradient
            // is 254, and noise of 15 gives 269, stored as 13.
            row[x] = qRgb((x * 255 / width + n) & 0xFF, (y * 255 / height + n) & 0xFF,
                          ((x + y) / 16 + n) & 0xFF);
        }
    }
    return image.convertToFormat(format);
}

QImage SyntheticScreenshot(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 44, 52));
    QPainter painter(&image);
    const int windowWidth = width / 3;
    const int windowHeight = height / 2;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            const QRect window(column * windowWidth + 8, row * windowHeight + 8, windowWidth - 16,
                               windowHeight - 16);
            painter.fillRect(window, QColor(250, 250, 250));
            painter.fillRect(window.x(), window.y(), window.width(), 40, QColor(60, 90, 160));
            // Lines of words: short dark runs of uneven length, as text is from afar.
            for (int y = window.y() + 60; y < window.bottom() - 20; y += 24) {
                // At x = 20, y = 68 the mark is 6 + 464 % 50 = 20 wide and the step 10 + 208 % 60
                // = 38, so the next starts at 58. Marks are at most 55 wide, so stopping 80 short
                // of the edge keeps them inside the window.
                for (int x = window.x() + 12; x < window.right() - 80; x += 10 + (x * 7 + y) % 60) {
                    painter.fillRect(x, y, 6 + (x * 13 + y * 3) % 50, 12, QColor(30, 30, 30));
                }
            }
        }
    }
    return image;
}

QByteArray PpmBytes(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out = QByteArray("P6\n") + QByteArray::number(rgb.width()) + ' ' +
                     QByteArray::number(rgb.height()) + "\n255\n";
    out.reserve(out.size() + qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        // QImage pads rows to four bytes but P6 has no padding, so each row is cut to its pixels:
        // 4001 wide gives 12003 bytes out of 12004.
        out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    return out;
}

void RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait has no time limit, and it also returns false when the program could not be started.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(2);
    }
}

void RunCjpeg(const QString& input, const QString& output) {
    RunProgram("cjpeg",
               {"-quality", "90", "-dct", "float", "-baseline", "-outfile", output, input});
}

void CopyFile(const QString& from, const QString& to) {
    QFile in(from);
    QFile out(to);
    // The source is opened first, so a missing one leaves the destination neither created nor
    // truncated.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
        std::exit(2);
    }
    out.write(in.readAll());
}

TPhotoFiles WritePhotoFiles(const QString& folder, int count) {
    TBitmap photo;
    photo.SetImage(SyntheticPhoto(4000, 3000, QImage::Format_RGB888), TPixelFormat::pf24bit);
    const QByteArray jpeg = EncodeJpeg(photo);
    TPhotoFiles files;
    for (int i = 0; i < count; ++i) {
        files.jpegs << folder + QStringLiteral("/photo%1.jpg").arg(i);
        WriteWholeFile(files.jpegs.back(), jpeg);
    }
    files.ppm = folder + QStringLiteral("/photo.ppm");
    WriteWholeFile(files.ppm, PpmBytes(photo.Image()));
    return files;
}
