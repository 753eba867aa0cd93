#include "clips/LeftDifferences.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The running sum of each byte of a pixel stays in a register: reading it back from the row just
// written would make every byte wait for that store. Starts from the sums `left` already has.
template <int Stride>
void RunningSums(const uchar* in, qint64 from, qint64 size, std::array<uchar, Stride> left,
                 uchar* row) {
    qint64 k = from;
    for (; k + Stride <= size; k += Stride) {
        for (int c = 0; c < Stride; ++c) {
            left[c] = static_cast<uchar>(left[c] + in[k + c]);
            row[k + c] = left[c];
        }
    }
    // The bytes of a last, partial pixel, so a row of any length comes back.
    for (int c = 0; k + c < size; ++c) {
        row[k + c] = static_cast<uchar>(left[static_cast<size_t>(c)] + in[k + c]);
    }
}

#if defined(__SSE2__)
// Four pixels of 3 or 4 bytes at a time: their sums within the group need no earlier result, so
// only one addition a group waits for the group before it.
template <int Stride>
void GroupedSums(const uchar* in, qint64 size, uchar* row) {
    constexpr qint64 kGroup = 4 * Stride;
    __m128i carry = _mm_setzero_si128();
    qint64 k = 0;
    // Loads take 16 bytes even for a group of 12, so they stop short of the row's end.
    for (; k + 16 <= size; k += kGroup) {
        __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, Stride));
        sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 2 * Stride));
        __m128i last;
        if constexpr (Stride == 4) {
            last = _mm_shuffle_epi32(sums, 0xFF);
        } else {
            last = _mm_srli_si128(_mm_slli_si128(sums, 4), 13);
            last = _mm_or_si128(last, _mm_slli_si128(last, 3));
            last = _mm_or_si128(last, _mm_slli_si128(last, 6));
        }
        const __m128i out = _mm_add_epi8(sums, carry);
        carry = _mm_add_epi8(carry, last);
        if constexpr (Stride == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), out);
        } else {
            // Exactly 12 bytes: the 4 after them may still be differences to read.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + k), out);
            const int high = _mm_cvtsi128_si32(_mm_srli_si128(out, 8));
            std::memcpy(row + k + 8, &high, 4);
        }
    }
    std::array<uchar, 16> carried{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(carried.data()), carry);
    std::array<uchar, Stride> left{};
    std::copy_n(carried.begin(), Stride, left.begin());
    RunningSums<Stride>(in, k, size, left, row);
}
#else
template <int Stride>
void GroupedSums(const uchar* in, qint64 size, uchar* row) {
    RunningSums<Stride>(in, 0, size, {}, row);
}
#endif

}  // namespace

void LeftDifferences(const uchar* row, qint64 size, qint64 stride, uchar* out) {
    std::copy(row, row + std::min(size, stride), out);
    for (qint64 k = stride; k < size; ++k) {
        out[k] = static_cast<uchar>(row[k] - row[k - stride]);
    }
}

void UndoLeftDifferences(const uchar* differences, qint64 size, qint64 stride, uchar* row) {
    switch (stride) {
        case 1:
            return RunningSums<1>(differences, 0, size, {}, row);
        case 2:
            return RunningSums<2>(differences, 0, size, {}, row);
        case 3:
            return GroupedSums<3>(differences, size, row);
        case 4:
            return GroupedSums<4>(differences, size, row);
        default:
            // Pixels of 64 and 128 bits, which come rarely from a clipboard.
            std::copy(differences, differences + std::min(size, stride), row);
            for (qint64 k = stride; k < size; ++k) {
                row[k] = static_cast<uchar>(differences[k] + row[k - stride]);
            }
    }
}
