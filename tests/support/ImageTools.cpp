/*
 * Moves test pictures between QImage and binary PNM bytes, runs command-line tools and measures
 * how far two pictures differ. Cjpeg chains these: WritePpm into a temporary file, RunTool on it,
 * and the tool's standard output as the JPEG. Failures come back as values: a null image, empty
 * bytes or -1.
 */
#include "ImageTools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

QImage ReadPnm(const QByteArray& bytes) {
    static const QRegularExpression header(
        QStringLiteral("^P([56])\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
    // The header has to fit in the first 64 bytes. Latin-1 turns each byte into one character, so
    // the matched length is also the byte offset of the pixels.
    const auto match = header.match(QString::fromLatin1(bytes.left(64)));
    if (!match.hasMatch()) {
        return {};
    }
    const bool gray = match.captured(1) == QLatin1String("5");
    const int width = match.captured(2).toInt();
    const int height = match.captured(3).toInt();
    const int channels = gray ? 1 : 3;
    const qsizetype start = match.capturedLength();
    // Computed in qsizetype, since width * height * channels can pass the range of int.
    if (bytes.size() < start + qsizetype(width) * height * channels) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB888);
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData() + start);
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x, in += channels) {
            for (int c = 0; c < 3; ++c) {
                out[x * 3 + c] = in[gray ? 0 : c];
            }
        }
    }
    return image;
}

QByteArray WritePpm(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out =
        QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y) {
        // QImage pads its rows to 4 bytes, so only the pixel bytes go out: 9 of 12 for a width of
        // 3.
        out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    return out;
}

TToolResult RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // A tool that reads its standard input sees the end at once instead of waiting.
    process.closeWriteChannel();
    TToolResult result;
    // Also false when the program could not start; the result then keeps exit code -1 and no
    // output.
    if (!process.waitForFinished(60000)) {
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    return result;
}

bool HaveJpegTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty();
}

QByteArray Cjpeg(const QImage& pixels) {
    QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("in.ppm"));
    QFile file(ppm);
    if (!file.open(QIODevice::WriteOnly) || file.write(WritePpm(pixels)) < 0) {
        return {};
    }
    // Flushes the buffered bytes to disk before cjpeg opens the file.
    file.close();
    return RunTool(QStringLiteral("cjpeg"), {"-quality", "90", "-dct", "float", "-baseline", ppm})
        .output;
}

QString TestDataDir() {
    return QStringLiteral(VISTREL_TESTDATA_DIR);
}

int MaxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}
