// The session journal: an image kept on disk against PNG at libspng's fastest level with the
// same row filter, in time and in bytes, and the time from an image reaching a Clip until it is
// synced. The same through the window, from the clipboard, is among the clipboard's benchmarks.
#include <spng.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "Harness.h"
#include "Inputs.h"
#include "clips/ClipStore.h"
#include "clips/ImageRecord.h"
#include "platform/base/FileIO.h"

namespace {

// The PNG another tool would keep: 24-bit rows, zlib level 1, the Sub filter on every row.
QByteArray FastPng(const QImage& rgb) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context, SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(context, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(rgb.width());
    header.height = static_cast<std::uint32_t>(rgb.height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(context, &header);
    if (spng_encode_image(context, rgb.constBits(), static_cast<size_t>(rgb.sizeInBytes()),
                          SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        std::abort();
    }
    size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(context, &size, &error);
    QByteArray bytes(static_cast<const char*>(png), static_cast<qsizetype>(size));
    std::free(png);
    spng_ctx_free(context);
    return bytes;
}

struct TPicture {
    TBitmap clip;
    QImage rgb;
};

TPicture PictureOf(const QImage& image) {
    TPicture picture;
    picture.clip.SetImage(image.convertToFormat(QImage::Format_RGB32), TPixelFormat::pf32bit);
    picture.rgb = image.convertToFormat(QImage::Format_RGB888);
    return picture;
}

double Megabytes(qsizetype bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

std::vector<TBenchmark> RecordBenchmarks() {
    auto photo =
        std::make_shared<TPicture>(PictureOf(SyntheticPhoto(6000, 4000, QImage::Format_RGB32)));
    auto screen = std::make_shared<TPicture>(PictureOf(SyntheticScreenshot(7680, 4320)));
    return {
        {QStringLiteral("journal record 24 MP photo vs PNG level 1"), 0.8,
         Timed([photo] { EncodeImageRecord(photo->clip); }),
         Timed([photo] { FastPng(photo->rgb); })},
        {QStringLiteral("journal record 8K screenshot vs PNG level 1"), 0.8,
         Timed([screen] { EncodeImageRecord(screen->clip); }),
         Timed([screen] { FastPng(screen->rgb); })},
        {QStringLiteral("bytes on disk per 24 MP photo vs PNG level 1"), 1.2,
         [photo] { return Megabytes(EncodeImageRecord(photo->clip).size()); },
         [photo] { return Megabytes(FastPng(photo->rgb).size()); }, QStringLiteral("MB")},
        {QStringLiteral("bytes on disk per 8K screenshot vs PNG level 1"), 1.5,
         [screen] { return Megabytes(EncodeImageRecord(screen->clip).size()); },
         [screen] { return Megabytes(FastPng(screen->rgb).size()); }, QStringLiteral("MB")},
    };
}

struct TSyncWorld {
    QTemporaryDir dir;
    TClipStore store;
    TBitmap photo;
    int round = 0;
};

std::vector<TBenchmark> SyncBenchmarks() {
    auto world = std::make_shared<TSyncWorld>();
    world->photo.SetImage(SyntheticPhoto(6000, 4000, QImage::Format_RGB32), TPixelFormat::pf32bit);
    world->store.Board().Add(18);
    world->store.Journal().KeepJournal(world->dir.filePath(QStringLiteral("state")), nullptr);
    return {
        {QStringLiteral("24 MP into a Clip until synced vs PNG level 1 synced"), 0.8,
         [world] {
             // A picture of its own each round, as each paste brings one: the board's own
             // Fill and the journal's thread, as a paste ends with them.
             TBitmap pasted = world->photo;
             pasted.FillRect(QRect(0, 0, 1, 1), world->round++);
             QElapsedTimer clock;
             clock.start();
             world->store.Board().Fill(0, pasted, 0);
             world->store.Journal().FlushJournal();
             return static_cast<double>(clock.nsecsElapsed()) / 1e6;
         },
         Timed([world] {
             WriteWholeFile(world->dir.filePath(QStringLiteral("photo.png")),
                            FastPng(world->photo.Image().convertToFormat(QImage::Format_RGB888)));
         })},
    };
}

std::vector<TBenchmark> JournalBenchmarks() {
    std::vector<TBenchmark> all = RecordBenchmarks();
    for (TBenchmark& benchmark : SyncBenchmarks()) {
        all.push_back(std::move(benchmark));
    }
    return all;
}

const bool registered = RegisterBenchmarkGroup({"journal", JournalBenchmarks});

}  // namespace
