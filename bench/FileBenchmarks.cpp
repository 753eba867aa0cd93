// Save All and a drop of many files, against libjpeg-turbo's own tools run one after another.
#include <QTemporaryDir>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/FileIO.h"
#include "platform/JpegCodec.h"

namespace {

constexpr int kFiles = 20;

struct TFilesWorld {
    QTemporaryDir dir;
    TBenchProgram program;
    QStringList jpegs;
    QString ppm;
};

void DropAll(TFilesWorld& world) {
    world.program.Window().AcceptFiles(world.jpegs, QPoint(-1, -1), 1);
    PaintNow(world.program.Window());
}

std::vector<TBenchmark> FileBenchmarks() {
    auto world = std::make_shared<TFilesWorld>();
    const TPhotoFiles files = WritePhotoFiles(world->dir.path(), kFiles);
    world->jpegs = files.jpegs;
    world->ppm = files.ppm;
    TfKestova& window = world->program.Window();
    window.bAddClick();
    world->program.dialogs.saveName = world->dir.filePath(QStringLiteral("saved.jpg"));
    // The drop leaves the 20 Clips that Save All writes.
    return {
        {QStringLiteral("drop 20 JPEG 12 MP vs djpeg"), 0.6,
         [world] {
             world->program.Window().bClearClick();
             return Timed([world] { DropAll(*world); })();
         },
         Timed([world] {
             for (const QString& file : world->jpegs) {
                 RunProgram(QStringLiteral("djpeg"),
                            {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
             }
         })},
        {QStringLiteral("save all 20 JPEG 12 MP vs cjpeg"), 0.6,
         Timed([world] { world->program.Window().SaveAll1Click(); }), Timed([world] {
             for (int i = 0; i < kFiles; ++i) {
                 RunCjpeg(world->ppm, world->dir.filePath(QStringLiteral("cjpeg%1.jpg").arg(i)));
             }
         })},
    };
}

const bool registered = RegisterBenchmarkGroup({"files", FileBenchmarks});

}  // namespace
