// The grid and the viewer with large pictures.
#include <QTemporaryDir>
#include <cstdlib>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "forms/viewer/KVViewer.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/widgets/Image.h"

namespace {

// The lambdas returned by WindowBenchmarks share one of these, so both programs outlive the
// function. The folder is declared first and therefore destroyed last: the bitmap file stays on
// disk while either program still exists.
struct TWindowWorld {
    QTemporaryDir dir;
    TBenchProgram full;
    TBenchProgram empty;
    QImage photo;
};

void ShowViewer(TBenchProgram& program) {
    program.Window().ShowFullImage1Click();
    WaitForPaint(*program.Viewer().imQV);
}

void HideViewer(TBenchProgram& program) {
    program.Viewer().hide();
    ProcessEvents();
}

std::vector<TBenchmark> WindowBenchmarks() {
    auto world = std::make_shared<TWindowWorld>();
    // 6000 by 4000 is 24 million pixels, the 24 MP in the benchmark names.
    world->photo = SyntheticPhoto(6000, 4000, QImage::Format_RGB32);
    TBitmap photo;
    photo.SetImage(world->photo, TPixelFormat::pf32bit);
    const QString bmp = world->dir.filePath(QStringLiteral("photo.bmp"));
    WriteWholeFile(bmp, WriteBmp(photo));
    // Every Clip of the first view gets its own copy of the picture, as separate drops give.
    TfKestova& window = world->full.Window();
    window.AcceptFiles(QStringList(18, bmp), QPoint(-1, -1), 1);
    PaintNow(window);
    // The size the viewer reduces the picture to, for the reference to scale to.
    ShowViewer(world->full);
    // The viewer has to be shown before this, for its bitmap's size is read here. The size is
    // copied, so the reference keeps scaling to it after the viewer is hidden.
    const QSize reduced(world->full.Viewer().bmp.Width(), world->full.Viewer().bmp.Height());
    HideViewer(world->full);
    return {
        {QStringLiteral("grid repaint 24 MP vs empty Clips"), 1.5,
         Timed([world] { PaintNow(*world->full.Window().sbMain->Content()); }),
         Timed([world] { PaintNow(*world->empty.Window().sbMain->Content()); })},
        {QStringLiteral("viewer 24 MP vs QImage::scaled"), 1.2,
         [world] {
             // Only showing is timed. Hiding comes after the clock stops, and puts the viewer back
             // so that the next run starts from the same hidden state.
             const double ms = Timed([world] { ShowViewer(world->full); })();
             HideViewer(world->full);
             return ms;
         },
         Timed([world, reduced] {
             const QImage scaled =
                 world->photo.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
             // A null image means no scaling took place, and its short time would be a false
             // reference.
             if (scaled.isNull()) {
                 std::abort();
             }
         })},
    };
}

const bool registered = RegisterBenchmarkGroup({"window", WindowBenchmarks});

}  // namespace
