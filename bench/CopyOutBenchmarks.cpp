// Copy out to another program through the X clipboard: from the Copy command until the reader
// holds every byte of the picture (xclip) or every pixel (a GTK program), against the same reader
// taking the same bytes offered by `xclip -i`.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// A program reading the clipboard's picture of a type; it fails the run when it cannot.
struct TReader {
    QString name;
    std::function<void(const QString&)> read;
};

// Asks for one type and discards the bytes, so the time covers the transfer and no file on disk. A
// reader that takes over 120 seconds, or exits with an error, ends the run.
void ReadWithXclip(const QString& type) {
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), type, QStringLiteral("-o")});
    if (!xclip.waitForFinished(120000) || xclip.exitCode() != 0) {
        Fail("xclip could not read the copied image");
    }
}

// Asks for the list of offered types up to 100 times. The wanted type alone proves nothing,
// because this program's own earlier copy may offer it too; Qt's application/x-qt-image in the
// list shows that the old offer still stands.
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

// A GTK program that is open already when it is asked to paste, so its start-up is timed on
// neither side.
class GtkReader {
  public:
    GtkReader() {
        process_.start(QStringLiteral(VISTREL_GTK_READER), {});
        // The first line the reader prints says it is ready, so waiting for it here keeps the
        // start-up out of each later read.
        if (Answer() != "ready") {
            Fail("the GTK reader did not start (python3-gi and gir1.2-gtk-3.0 are needed)");
        }
    }
    ~GtkReader() {
        // End of input is the reader's signal to finish, so the channel is closed before the wait.
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    GtkReader(const GtkReader&) = delete;
    GtkReader& operator=(const GtkReader&) = delete;

    // One request is one line with the type, and the answer is the size of the picture the reader
    // got, such as 6000x4000. Requests and answers alternate, so each call must take its answer
    // before the next is written.
    void Read(const QString& type, const QSize& expected) {
        process_.write(type.toLatin1() + '\n');
        const QByteArray size =
            QByteArray::number(expected.width()) + 'x' + QByteArray::number(expected.height());
        if (Answer() != size) {
            Fail("the GTK reader could not read the copied image");
        }
    }

  private:
    // Returns the next whole line without its line end. When 120 seconds pass with no new output
    // it returns an empty array, which matches neither "ready" nor a size, so both callers end the
    // run.
    QByteArray Answer() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(120000)) {
                return {};
            }
        }
        return process_.readLine().trimmed();
    }

    QProcess process_;
};

// Shared by all the benchmarks of the group, and kept alive by their measures after the list is
// built.
struct TCopyWorld {
    QTemporaryDir dir;
    std::unique_ptr<TBenchProgram> program = ProgramKeepingPictures(TJournal::Off);
    QImage photo = SyntheticPhoto(6000, 4000, QImage::Format_RGB32);
    std::unique_ptr<QProcess> xclipOwner;
    GtkReader gtk;
};

TBenchmark CopyOut(std::shared_ptr<TCopyWorld> world, const TCopyType& type,
                   const TReader& reader) {
    // The reference file is named after the part behind the slash: image/png would give "png". It
    // is encoded from the same photograph before any timing, so xclip has ready bytes to offer
    // while our side is timed from the Copy command on.
    const QString mime = QString::fromLatin1(type.name);
    const QString offered = world->dir.filePath(mime.section(QLatin1Char('/'), 1));
    WriteWholeFile(offered, EncodeForCopy(world->photo, type.format));
    // The function is copied out because the measures run after the caller's `reader` is gone.
    const auto read = reader.read;
    return {QStringLiteral("copy 24 MP as %1 until %2 holds it vs xclip -i").arg(mime, reader.name),
            1.5, Timed([world, mime, read] {
                world->program->Window().Copy1Click();
                read(mime);
            }),
            [world, mime, offered, read] {
                world->xclipOwner = std::make_unique<QProcess>();
                // With -quiet xclip stays in the foreground, so the process started here is the
                // one that owns the clipboard, and killing it ends the offer.
                world->xclipOwner->start(QStringLiteral("xclip"),
                                         {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), mime,
                                          QStringLiteral("-i"), offered});
                // xclip says nothing once it owns the clipboard: the clipboard says.
                WaitForXclipOwner(mime);
                // Only the read is timed; starting xclip and waiting for its offer are not part of
                // the reference.
                const double ms = Timed([mime, read] { read(mime); })();
                world->xclipOwner->kill();
                world->xclipOwner->waitForFinished();
                return ms;
            }};
}

std::vector<TBenchmark> CopyOutBenchmarks() {
    auto world = std::make_shared<TCopyWorld>();
    // Copy needs a Clip with a picture in it, so the photograph goes onto the clipboard and is
    // pasted once before any benchmark runs.
    QGuiApplication::clipboard()->setImage(world->photo);
    world->program->Window().Paste1Click();
    const TReader xclip{QStringLiteral("xclip"), ReadWithXclip};
    const TReader gtk{QStringLiteral("a GTK reader"),
                      [world](const QString& type) { world->gtk.Read(type, world->photo.size()); }};
    std::vector<TBenchmark> benchmarks;
    for (const TReader& reader : {xclip, gtk}) {
        // Two readers with two types each make four benchmarks.
        for (const TCopyType& type : {kCopyTypes[0], kCopyTypes[2]}) {
            benchmarks.push_back(CopyOut(world, type, reader));
        }
    }
    return benchmarks;
}

const bool registered = RegisterBenchmarkGroup({"copy out", CopyOutBenchmarks});

}  // namespace
