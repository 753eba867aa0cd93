// Copy out to another program through the X clipboard: from the Copy command until xclip holds
// every byte of the picture, against xclip reading the same bytes offered by `xclip -i`.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/base/FileIO.h"
#include "platform/clipboard/CopyEncoding.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

void ReadWithXclip(const QString& type) {
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), type, QStringLiteral("-o")});
    if (!xclip.waitForFinished(120000) || xclip.exitCode() != 0) {
        Fail("xclip could not read the copied image");
    }
}

void WaitForXclipOwner(const QString& mime) {
    for (int tries = 0; tries < 100; ++tries) {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
        xclip.waitForFinished(10000);
        const QByteArray targets = xclip.readAllStandardOutput();
        if (targets.contains(mime.toLatin1()) && !targets.contains("application/x-qt-image")) {
            return;
        }
    }
    Fail("xclip did not take the clipboard");
}

struct TCopyWorld {
    QTemporaryDir dir;
    std::unique_ptr<TBenchProgram> program = ProgramKeepingPictures(TJournal::Off);
    QImage photo = SyntheticPhoto(6000, 4000, QImage::Format_RGB32);
    std::unique_ptr<QProcess> xclipOwner;
};

TBenchmark CopyOut(std::shared_ptr<TCopyWorld> world, const TCopyType& type) {
    const QString mime = QString::fromLatin1(type.name);
    const QString offered = world->dir.filePath(mime.section(QLatin1Char('/'), 1));
    WriteWholeFile(offered, EncodeForCopy(world->photo, type.format));
    return {QStringLiteral("copy 24 MP as %1 until xclip holds it vs xclip -i").arg(mime), 1.5,
            Timed([world, mime] {
                world->program->Window().Copy1Click();
                ReadWithXclip(mime);
            }),
            [world, mime, offered] {
                world->xclipOwner = std::make_unique<QProcess>();
                world->xclipOwner->start(QStringLiteral("xclip"),
                                         {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), mime,
                                          QStringLiteral("-i"), offered});
                // xclip says nothing once it owns the clipboard: the clipboard says.
                WaitForXclipOwner(mime);
                const double ms = Timed([mime] { ReadWithXclip(mime); })();
                world->xclipOwner->kill();
                world->xclipOwner->waitForFinished();
                return ms;
            }};
}

std::vector<TBenchmark> CopyOutBenchmarks() {
    auto world = std::make_shared<TCopyWorld>();
    QGuiApplication::clipboard()->setImage(world->photo);
    world->program->Window().Paste1Click();
    return {CopyOut(world, kCopyTypes[0]), CopyOut(world, kCopyTypes[2])};
}

const bool registered = RegisterBenchmarkGroup({"copy out", CopyOutBenchmarks});

}  // namespace
