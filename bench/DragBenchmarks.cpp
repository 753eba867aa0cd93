// Dragging a large Clip out to another program.
#include <QDrag>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/base/FileIO.h"
#include "platform/clipboard/Dragging.h"
#include "platform/clipboard/PictureOffer.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/widgets/Image.h"
#include "support/KestovaProbe.h"

namespace {

// The timed lambdas share one of these through a shared_ptr, so it lives as long as they do.
// Members are destroyed in reverse order, which keeps the folder on disk until the program is
// gone.
struct TDragWorld {
    QTemporaryDir dir;
    TBenchProgram program{TJournal::Off};
    TBitmap photo;
};

// The picture is captured by value, so the returned maker needs nothing from the world later; the
// rendering is taken at the call.
TDraggedPicture Dragged(TDragWorld& world) {
    const TBitmap photo = world.photo;
    return {[photo] { return photo; }, KestovaProbe(world.program.Window()).IM(0)->Rendered(),
            QStringLiteral("Clip 0.png")};
}

std::vector<TBenchmark> DragBenchmarks() {
    auto world = std::make_shared<TDragWorld>();
    // 6000 by 4000 at four bytes a pixel makes 96,000,000 bytes of pixels.
    world->photo.SetImage(SyntheticPhoto(6000, 4000, QImage::Format_RGB32), TPixelFormat::pf32bit);
    const QString bmp = world->dir.filePath(QStringLiteral("photo.bmp"));
    WriteWholeFile(bmp, WriteBmp(world->photo));
    TfKestova& window = world->program.Window();
    window.AcceptFiles({bmp}, QPoint(-1, -1), 1);
    PaintNow(window);
    return {
        // What the window does before the desktop's drag loop takes over, against a click.
        {QStringLiteral("drag start 24 MP vs a click on the Clip"), 1.5,
         [world] {
             QElapsedTimer timer;
             timer.start();
             QDrag* drag =
                 MakePictureDrag(&world->program.Window(), Dragged(*world), world->dir.path());
             PaintNow(world->program.Window());
             // Read before the wait below, so only building the drag and repainting count.
             const double ms = timer.nsecsElapsed() / 1e6;
             // The encoding goes on apart from the window; it must not weigh on the next round.
             static_cast<const TPictureOffer*>(drag->mimeData())->WaitUntilReady();
             // QDrag owns its mime data, so the offer waited on above goes with it; the wait has
             // to come first.
             delete drag;
             return ms;
         },
         Timed([world] {
             QTest::mouseClick(KestovaProbe(world->program.Window()).IM(0), Qt::LeftButton);
             PaintNow(world->program.Window());
         })},
        {QStringLiteral("dragged 24 MP file whole vs Qt's PNG writer"), 0.8, Timed([world] {
             // Built anew each round, so no round can reuse an earlier offer's result.
             const TPictureOffer offer([photo = world->photo] { return photo; },
                                       world->dir.filePath(QStringLiteral("Clip 0.png")));
             offer.WaitUntilReady();
         }),
         Timed([world] {
             QImageWriter writer(world->dir.filePath(QStringLiteral("qt.png")), "png");
             // A round that wrote nothing would pass for a very fast reference, so a failed write
             // ends the run.
             if (!writer.write(world->photo.Image())) {
                 std::abort();
             }
         })},
    };
}

// Initialised before main runs, which puts the group in the harness's list in time for
// RunBenchmarks.
const bool registered = RegisterBenchmarkGroup({"drag", DragBenchmarks});

}  // namespace
