// The journal's promise: a picture on disk within two seconds of reaching a Clip, on a quiet
// machine and with four busy processes beside the program, from the Clip filled until its
// record and the board naming it are synced. The reference is the two seconds themselves, so
// the ratio is the share of the deadline taken.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <optional>

#include "BusyProcesses.h"
#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "clips/ClipStore.h"
#include "forms/main/Kestova.h"

namespace {

constexpr double kDeadlineMs = 2000;
constexpr int kBusyProcesses = 4;
constexpr int kDropFiles = 20;

enum class TLoad { Quiet, Busy };

struct TPasteWorld {
    QTemporaryDir dir;
    TClipStore store;
    int round = 0;
};

struct TDropWorld {
    QTemporaryDir dir;
    TPhotoFiles files;
    std::unique_ptr<TBenchProgram> program;
};

TMeasure Deadline() {
    return [] { return kDeadlineMs; };
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

TMeasure PasteUntilSynced(std::shared_ptr<TPasteWorld> world, TBitmap picture, TLoad load) {
    return [world, picture, load] {
        world->store.Journal().FlushJournal();
        // A picture of its own each round, as each paste brings one.
        TBitmap pasted = picture;
        pasted.FillRect(QRect(0, 0, 1, 1), world->round++);
        std::optional<TBusyProcesses> busy;
        if (load == TLoad::Busy) {
            busy.emplace(kBusyProcesses);
        }
        QElapsedTimer clock;
        clock.start();
        world->store.Board().Replace(0, pasted, std::nullopt);
        world->store.Journal().FlushJournal();
        return Milliseconds(clock);
    };
}

// The last picture of a drop reaches its Clip as the drop returns.
TMeasure DropUntilSynced(std::shared_ptr<TDropWorld> world, TLoad load) {
    return [world, load] {
        TfKestova& window = world->program->Window();
        window.bClearClick();
        SettleJournal(*world->program);
        std::optional<TBusyProcesses> busy;
        if (load == TLoad::Busy) {
            busy.emplace(kBusyProcesses);
        }
        window.AcceptFiles(world->files.jpegs, QPoint(-1, -1), 1);
        QElapsedTimer clock;
        clock.start();
        SettleJournal(*world->program);
        return Milliseconds(clock);
    };
}

TBitmap Photo(int width, int height) {
    TBitmap photo;
    photo.SetImage(SyntheticPhoto(width, height, QImage::Format_RGB32), TPixelFormat::pf32bit);
    return photo;
}

QString Named(const QString& what, TLoad load) {
    return what + (load == TLoad::Busy ? QStringLiteral(", 4 busy") : QStringLiteral(", quiet")) +
           QStringLiteral(" vs 2 s");
}

std::vector<TBenchmark> DeadlineBenchmarks() {
    auto paste = std::make_shared<TPasteWorld>();
    paste->store.Board().Add(18);
    paste->store.Journal().KeepJournal(paste->dir.filePath(QStringLiteral("state")), nullptr);
    const TBitmap twelve = Photo(4000, 3000);
    const TBitmap twentyFour = Photo(6000, 4000);
    auto drop = std::make_shared<TDropWorld>();
    drop->files = WritePhotoFiles(drop->dir.path(), kDropFiles);
    drop->program = ProgramKeepingPictures(TJournal::On);
    drop->program->Window().bAddClick();
    std::vector<TBenchmark> all;
    for (const TLoad load : {TLoad::Quiet, TLoad::Busy}) {
        all.push_back({Named(QStringLiteral("12 MP Clip until synced"), load), 1.0,
                       PasteUntilSynced(paste, twelve, load), Deadline()});
        all.push_back({Named(QStringLiteral("24 MP Clip until synced"), load), 1.0,
                       PasteUntilSynced(paste, twentyFour, load), Deadline()});
        all.push_back({Named(QStringLiteral("last of 20 dropped until synced"), load), 1.0,
                       DropUntilSynced(drop, load), Deadline()});
    }
    return all;
}

const bool registered = RegisterBenchmarkGroup({"deadline", DeadlineBenchmarks});

}  // namespace
