#include "clips/StripDeflater.h"

#include <libdeflate.h>

#include "platform/base/Error.h"

namespace {

// Level 1 of libdeflate packs a photograph's differences to two thirds at the speed of copying
// them once more; higher levels cost several times as long for little.
constexpr int kLevel = 1;
// Differences that are mostly zero (screens, drawings) come in long runs. libdeflate hashes
// every byte of a long match and is slow on them; zlib's run-length strategy takes them twice
// as fast and about as small, but finds next to nothing in a photograph.
constexpr double kRunsShare = 0.6;
// Every so many bytes tell the share of zeros well enough, at no measurable cost.
constexpr size_t kSampleStep = 61;

double ZeroShare(const std::vector<unsigned char>& strip) {
    size_t zeros = 0;
    size_t samples = 0;
    for (size_t i = 0; i < strip.size(); i += kSampleStep, ++samples) {
        zeros += strip[i] == 0;
    }
    return samples ? static_cast<double>(zeros) / static_cast<double>(samples) : 0.0;
}

EPlatformError OutOfMemory() {
    return EPlatformError(QStringLiteral("Not enough memory to keep the image"));
}

}  // namespace

void TStripDeflater::TCompressorFree::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

TStripDeflater::TStripDeflater()
    : compressor_(libdeflate_alloc_compressor(kLevel)), storer_(libdeflate_alloc_compressor(0)) {
    // Raw deflate (negative window bits), as libdeflate writes it.
    if (!compressor_ || !storer_ ||
        deflateInit2(&runs_, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) {
        throw OutOfMemory();
    }
}

TStripDeflater::~TStripDeflater() {
    deflateEnd(&runs_);
}

QByteArrayView TStripDeflater::Deflate(const std::vector<unsigned char>& strip) {
    return ZeroShare(strip) > kRunsShare ? WithRuns(strip)
                                         : With(compressor_.get(), strip, packed_);
}

QByteArrayView TStripDeflater::Store(const std::vector<unsigned char>& strip) {
    return With(storer_.get(), strip, packed_);
}

QByteArrayView TStripDeflater::With(libdeflate_compressor* compressor,
                                    const std::vector<unsigned char>& strip,
                                    std::vector<unsigned char>& packed) {
    packed.resize(libdeflate_deflate_compress_bound(compressor, strip.size()));
    const size_t size = libdeflate_deflate_compress(compressor, strip.data(), strip.size(),
                                                    packed.data(), packed.size());
    return QByteArrayView(packed.data(), static_cast<qsizetype>(size));
}

QByteArrayView TStripDeflater::WithRuns(const std::vector<unsigned char>& strip) {
    packed_.resize(deflateBound(&runs_, static_cast<uLong>(strip.size())));
    deflateReset(&runs_);
    runs_.next_in = const_cast<Bytef*>(strip.data());
    runs_.avail_in = static_cast<uInt>(strip.size());
    runs_.next_out = packed_.data();
    runs_.avail_out = static_cast<uInt>(packed_.size());
    // The bound holds the whole stream, so one call finishes it.
    if (deflate(&runs_, Z_FINISH) != Z_STREAM_END) {
        throw OutOfMemory();
    }
    return QByteArrayView(packed_.data(), static_cast<qsizetype>(runs_.total_out));
}
