#pragma once

#include <zlib.h>

#include <QByteArrayView>
#include <memory>
#include <vector>

struct libdeflate_compressor;

// Deflates the strips of an image record, each into a raw deflate stream of its own, with
// whichever of two encoders is the faster for the strip's content; any inflater reads both.
class TStripDeflater {
  public:
    TStripDeflater();
    ~TStripDeflater();
    TStripDeflater(const TStripDeflater&) = delete;
    TStripDeflater& operator=(const TStripDeflater&) = delete;

    // The deflated strip, valid until the next call.
    QByteArrayView Deflate(const std::vector<unsigned char>& strip);
    // The strip in stored blocks: a raw deflate stream too, made at the speed of a copy, for a
    // record that must reach the disk sooner than deflating allows.
    QByteArrayView Store(const std::vector<unsigned char>& strip);

  private:
    struct TCompressorFree {
        void operator()(libdeflate_compressor* compressor) const;
    };

    static QByteArrayView With(libdeflate_compressor* compressor,
                               const std::vector<unsigned char>& strip,
                               std::vector<unsigned char>& packed);
    QByteArrayView WithRuns(const std::vector<unsigned char>& strip);

    std::unique_ptr<libdeflate_compressor, TCompressorFree> compressor_;
    std::unique_ptr<libdeflate_compressor, TCompressorFree> storer_;
    z_stream runs_{};
    std::vector<unsigned char> packed_;
};
