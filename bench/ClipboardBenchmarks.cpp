// Paste from and copy to another program through the X clipboard, with xclip as that program.
#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"

namespace {

const QString kPng = QStringLiteral("image/png");

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

// xclip holding the clipboard with one PNG file, as an image editor or a screenshot tool does.
// It runs in the foreground and ends when another program takes the clipboard.
class TClipboardOwner {
  public:
    TClipboardOwner()
        : changed_(QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                    [this] { ++changes_; })) {}

    ~TClipboardOwner() {
        QObject::disconnect(changed_);
        Stop();
    }

    void Offer(const QString& pngPath) {
        if (xclip_ && xclip_->state() == QProcess::Running && offered_ == pngPath) {
            return;
        }
        Stop();
        const int changesBefore = changes_;
        xclip_ = std::make_unique<QProcess>();
        xclip_->start(
            QStringLiteral("xclip"),
            {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
             QStringLiteral("-t"), kPng, QStringLiteral("-i"), pngPath});
        offered_ = pngPath;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            ProcessEvents();
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (changes_ > changesBefore && data && data->hasFormat(kPng)) {
                return;
            }
        }
        Fail("xclip did not take the clipboard");
    }

  private:
    void Stop() {
        if (xclip_) {
            xclip_->kill();
            xclip_->waitForFinished();
        }
    }

    QMetaObject::Connection changed_;
    std::unique_ptr<QProcess> xclip_;
    QString offered_;
    int changes_ = 0;
};

// What another program does to read the clipboard's image; our event loop serves the request.
void ReadWithXclip() {
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), kPng, QStringLiteral("-o")});
    loop.exec();
    if (xclip.exitCode() != 0) {
        Fail("xclip could not read the copied image");
    }
}

struct TClipboardWorld {
    QTemporaryDir dir;
    std::unique_ptr<TBenchProgram> journalOff = ProgramKeepingPictures(TJournal::Off);
    std::unique_ptr<TBenchProgram> journalOn = ProgramKeepingPictures(TJournal::On);
    TClipboardOwner owner;
    QString photo;
    QString screenshot;

    TBenchProgram& Program(TJournal journal) {
        return journal == TJournal::On ? *journalOn : *journalOff;
    }
};

// A pasted image is on disk about two seconds after it reached its Clip; reading the clipboard
// takes Qt one to three seconds here, so until synced a paste may take twice as long as that.
constexpr double kPasteTarget = 0.7;
constexpr double kPasteUntilSyncedTarget = 2.0;

TBenchmark PasteBenchmark(std::shared_ptr<TClipboardWorld> world, const QString& what, QString png,
                          TJournal journal, TUntil until) {
    return {
        CommandName(QStringLiteral("paste ") + what, journal, until, QStringLiteral("QClipboard")),
        until == TUntil::Synced ? kPasteUntilSyncedTarget : kPasteTarget,
        [world, png, journal, until] {
            world->owner.Offer(png);
            TBenchProgram& program = world->Program(journal);
            return TimeCommand(
                program,
                [&program] {
                    TfKestova& window = program.Window();
                    window.Paste1Click();
                    PaintNow(*window.sbMain->Content());
                },
                until);
        },
        [world, png] {
            world->owner.Offer(png);
            return Timed([] {
                if (QGuiApplication::clipboard()->image().isNull()) {
                    Fail("QClipboard::image() gave nothing");
                }
            })();
        }};
}

std::vector<TBenchmark> ClipboardBenchmarks() {
    auto world = std::make_shared<TClipboardWorld>();
    world->photo = world->dir.filePath(QStringLiteral("photo.png"));
    world->screenshot = world->dir.filePath(QStringLiteral("screenshot.png"));
    const QImage photo = SyntheticPhoto(6000, 4000, QImage::Format_RGB32);
    if (!photo.save(world->photo, "PNG") ||
        !SyntheticScreenshot(7680, 4320).save(world->screenshot, "PNG")) {
        Fail("cannot write the PNG inputs");
    }
    // The Clip that Copy works on: the photograph, pasted.
    world->owner.Offer(world->photo);
    world->journalOn->Window().Paste1Click();
    SettleJournal(*world->journalOn);
    std::vector<TBenchmark> benchmarks{
        // Copy goes first, while the Clip still holds the photograph.
        {QStringLiteral("copy 24 MP to xclip vs QImage::save"), 0.5, Timed([world] {
             world->journalOn->Window().Copy1Click();
             ReadWithXclip();
         }),
         Timed([world, photo] {
             if (!photo.save(world->dir.filePath(QStringLiteral("qt.png")), "PNG")) {
                 Fail("QImage::save failed");
             }
         })},
    };
    const std::pair<QString, QString> pictures[] = {
        {QStringLiteral("24 MP photo"), world->photo},
        {QStringLiteral("8K screenshot"), world->screenshot}};
    for (const auto& [what, png] : pictures) {
        benchmarks.push_back(PasteBenchmark(world, what, png, TJournal::Off, TUntil::Returned));
        benchmarks.push_back(PasteBenchmark(world, what, png, TJournal::On, TUntil::Returned));
        benchmarks.push_back(PasteBenchmark(world, what, png, TJournal::On, TUntil::Synced));
    }
    return benchmarks;
}

const bool registered = RegisterBenchmarkGroup({"clipboard", ClipboardBenchmarks});

}  // namespace
