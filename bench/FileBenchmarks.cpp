// Save All and a drop of many files, against libjpeg-turbo's own tools run one after another,
// with the session journal off and on.
#include <QTemporaryDir>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/JpegCodec.h"

namespace {

constexpr int kFiles = 20;

struct TFileInputs {
    QTemporaryDir dir;
    TPhotoFiles files;
};

// The drop leaves the 20 Clips that Save All writes.
struct TFilesWorld {
    std::shared_ptr<const TFileInputs> inputs;
    std::unique_ptr<TBenchProgram> program;
};

void DropAll(const TFilesWorld& world) {
    TfKestova& window = world.program->Window();
    window.AcceptFiles(world.inputs->files.jpegs, QPoint(-1, -1), 1);
    PaintNow(window);
}

TMeasure DropFiles(std::shared_ptr<TFilesWorld> world, TUntil until) {
    return [world, until] {
        world->program->Window().bClearClick();
        return TimeCommand(
            *world->program, [world] { DropAll(*world); }, until);
    };
}

// Save All of what the drop left. Just after a drop, as a user saves what was just dropped, the
// journal is still writing the dropped pictures while Save All runs.
TMeasure SaveAll(std::shared_ptr<TFilesWorld> world, bool justDropped) {
    return [world, justDropped] {
        TfKestova& window = world->program->Window();
        const auto dropAgain = [world, &window] {
            window.bClearClick();
            DropAll(*world);
        };
        return TimeCommand(
            *world->program, [&window] { window.SaveAll1Click(); }, TUntil::Returned,
            justDropped ? std::function<void()>(dropAgain) : nullptr);
    };
}

TMeasure Djpeg(std::shared_ptr<const TFileInputs> inputs) {
    return Timed([inputs] {
        for (const QString& file : inputs->files.jpegs) {
            RunProgram(QStringLiteral("djpeg"),
                       {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
        }
    });
}

TMeasure Cjpeg(std::shared_ptr<const TFileInputs> inputs) {
    return Timed([inputs] {
        for (int i = 0; i < kFiles; ++i) {
            RunCjpeg(inputs->files.ppm, inputs->dir.filePath(QStringLiteral("cjpeg%1.jpg").arg(i)));
        }
    });
}

std::shared_ptr<TFilesWorld> FilesWorld(std::shared_ptr<const TFileInputs> inputs,
                                        TJournal journal) {
    auto world =
        std::make_shared<TFilesWorld>(TFilesWorld{inputs, ProgramKeepingPictures(journal)});
    world->program->Window().bAddClick();
    world->program->dialogs.saveName = inputs->dir.filePath(QStringLiteral("saved.jpg"));
    return world;
}

// Until synced, a drop takes the drop itself and then the journal's work: one picture after
// another on one core, each record about twice the work of decoding the JPEG, plus its write.
constexpr double kDropTarget = 0.6;
constexpr double kDropUntilSyncedTarget = 5.0;
constexpr double kSaveAllTarget = 0.6;

std::vector<TBenchmark> FileBenchmarks() {
    auto inputs = std::make_shared<TFileInputs>();
    inputs->files = WritePhotoFiles(inputs->dir.path(), kFiles);
    const auto off = FilesWorld(inputs, TJournal::Off);
    const auto on = FilesWorld(inputs, TJournal::On);
    const QString drop = QStringLiteral("drop 20 JPEG 12 MP");
    const QString saveAll = QStringLiteral("save all 20 JPEG 12 MP");
    const QString djpeg = QStringLiteral("djpeg");
    const QString cjpeg = QStringLiteral("cjpeg");
    return {
        {CommandName(drop, TJournal::Off, TUntil::Returned, djpeg), kDropTarget,
         DropFiles(off, TUntil::Returned), Djpeg(inputs)},
        {CommandName(drop, TJournal::On, TUntil::Returned, djpeg), kDropTarget,
         DropFiles(on, TUntil::Returned), Djpeg(inputs)},
        {CommandName(drop, TJournal::On, TUntil::Synced, djpeg), kDropUntilSyncedTarget,
         DropFiles(on, TUntil::Synced), Djpeg(inputs)},
        {CommandName(saveAll, TJournal::Off, TUntil::Returned, cjpeg), kSaveAllTarget,
         SaveAll(off, false), Cjpeg(inputs)},
        {CommandName(saveAll, TJournal::On, TUntil::Returned, cjpeg), kSaveAllTarget,
         SaveAll(on, false), Cjpeg(inputs)},
        {CommandName(saveAll + QStringLiteral(" just dropped"), TJournal::On, TUntil::Returned,
                     cjpeg),
         kSaveAllTarget, SaveAll(on, true), Cjpeg(inputs)},
    };
}

const bool registered = RegisterBenchmarkGroup({"files", FileBenchmarks});

}  // namespace
