#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>

#include "platform/image/ImageLimits.h"

// How long another program may take to hand over what it offers. Programs that make a large
// picture's PNG only when asked take several seconds before they send the first byte.
struct TTransferLimits {
    int firstAnswerMs = 60000;
    int betweenPiecesMs = 10000;
    // The largest uncompressed picture the program holds, with room for a file header.
    qint64 maxBytes = kMaxImagePixels * 4 + 1024 * 1024;
};

// Readers of the program's own copies served at once, and those beyond that wait for a place,
// each holding a pipe or a window: a program that asks again and again without reading is
// refused beyond both, before the program runs out of descriptors.
inline constexpr std::size_t kMostCopyReaders = 32;
inline constexpr std::size_t kMostWaitingCopyReaders = 128;

// The limit for asking an owner which types it offers: it answers that at once when it answers.
inline constexpr int kTypeListLimitMs = 1000;

// The plain words for a transfer that ended without the data. They say what happened to the
// transfer; what it leaves of the program's own things is for the program to add.
namespace TransferMessages {
QString NoAnswer(int limitMs);
QString Stalled(int limitMs);
QString Refused();
QString OwnerGone();
QString TooLarge(qint64 maxBytes);
QString Cancelled();
}  // namespace TransferMessages
