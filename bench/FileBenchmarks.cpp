// Save All and a drop of many files, against libjpeg-turbo's own tools run one after another,
// with the session journal off and on.
#include <QTemporaryDir>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/FileIO.h"
#include "platform/JpegCodec.h"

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

TMeasure DropFiles(std::shared_ptr<TFilesWorld> world, TUntil until) {
    return [world, until] {
        TfKestova& window = world->program->Window();
        window.bClearClick();
        return TimeCommand(
            *world->program,
            [world, &window] {
                window.AcceptFiles(world->inputs->files.jpegs, QPoint(-1, -1), 1);
                PaintNow(window);
            },
            until);
    };
}

TMeasure SaveAll(std::shared_ptr<TFilesWorld> world) {
    return [world] {
        return TimeCommand(
            *world->program, [world] { world->program->Window().SaveAll1Click(); },
            TUntil::Returned);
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

// Until synced, a drop may take a few times as long as djpeg reading the files: the journal
// writes them one after another from a thread of lower priority.
constexpr double kDropTarget = 0.6;
constexpr double kDropUntilSyncedTarget = 3.0;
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
        {CommandName(saveAll, TJournal::Off, TUntil::Returned, cjpeg), kSaveAllTarget, SaveAll(off),
         Cjpeg(inputs)},
        {CommandName(saveAll, TJournal::On, TUntil::Returned, cjpeg), kSaveAllTarget, SaveAll(on),
         Cjpeg(inputs)},
    };
}

const bool registered = RegisterBenchmarkGroup({"files", FileBenchmarks});

}  // namespace
