// Pictures that left memory for the pixel budget: opening the viewer on one, and Save All of
// twenty, against the same with the pictures in memory and against cjpeg.
#include <QTemporaryDir>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "forms/viewer/KVViewer.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/JpegCodec.h"
#include "support/KestovaProbe.h"

namespace {

constexpr int kFiles = 20;

// The window of a program whose pixel budget is `megabytes` ("" for the default).
std::unique_ptr<TBenchProgram> ProgramWithBudget(const QByteArray& megabytes) {
    const QByteArray before = qgetenv("VISTREL_PIXEL_BUDGET_MB");
    if (megabytes.isEmpty()) {
        qunsetenv("VISTREL_PIXEL_BUDGET_MB");
    } else {
        qputenv("VISTREL_PIXEL_BUDGET_MB", megabytes);
    }
    auto program = std::make_unique<TBenchProgram>();
    qputenv("VISTREL_PIXEL_BUDGET_MB", before);
    return program;
}

// The journal has every picture, and those past the budget have left memory.
void Settle(TfKestova& window) {
    KestovaProbe(window).FlushJournal();
    for (int k = 0; k < 3; ++k) {
        ProcessEvents();
    }
}

struct TBudgetWorld {
    // The program made first goes first: the dialogs in use stay those of the one still there.
    ~TBudgetWorld() { released.reset(); }

    QTemporaryDir dir;
    // Nothing stays in memory once the journal has it; the other program keeps everything.
    std::unique_ptr<TBenchProgram> released = ProgramWithBudget("0");
    std::unique_ptr<TBenchProgram> resident = ProgramWithBudget("");
    QStringList jpegs;
    QString ppm;
};

double ViewerMilliseconds(TBenchProgram& program) {
    TfKestova& window = program.Window();
    const double ms = Timed([&window] { window.BViewClick(); })();
    program.Viewer().hide();
    Settle(window);
    return ms;
}

std::vector<TBenchmark> BudgetBenchmarks() {
    auto world = std::make_shared<TBudgetWorld>();
    const TPhotoFiles files = WritePhotoFiles(world->dir.path(), kFiles);
    world->jpegs = files.jpegs;
    world->ppm = files.ppm;
    for (TBenchProgram* program : {world->released.get(), world->resident.get()}) {
        TfKestova& window = program->Window();
        window.bAddClick();
        window.AcceptFiles(world->jpegs, QPoint(-1, -1), 1);
        program->dialogs.saveName = world->dir.filePath(QStringLiteral("saved.jpg"));
        Settle(window);
    }
    return {
        {QStringLiteral("viewer on a 12 MP Clip out of memory vs in memory"), 3.0,
         [world] { return ViewerMilliseconds(*world->released); },
         [world] { return ViewerMilliseconds(*world->resident); }},
        {QStringLiteral("save all 20 JPEG 12 MP out of memory vs cjpeg"), 1.5,
         [world] {
             const double ms = Timed([world] { world->released->Window().SaveAll1Click(); })();
             Settle(world->released->Window());
             return ms;
         },
         Timed([world] {
             for (int i = 0; i < kFiles; ++i) {
                 RunCjpeg(world->ppm, world->dir.filePath(QStringLiteral("cjpeg%1.jpg").arg(i)));
             }
         })},
    };
}

const bool registered = RegisterBenchmarkGroup({"budget", BudgetBenchmarks});

}  // namespace
