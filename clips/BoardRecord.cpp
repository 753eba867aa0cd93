/*
 * Turns the list of Clips into bytes and back. The encoder writes a tag, the counts and indexes as
 * 32-bit numbers, each name with its length in front, and a checksum at the end. The decoder
 * checks the checksum first, then reads the fields in the same order, so a change to one side
 * needs the same change in the other. Values that cannot be right raise the platform error, except
 * the selection and the undo index, which are moved into range.
 */
#include "clips/BoardRecord.h"

#include <QRegularExpression>
#include <algorithm>

#include "clips/ClipLimit.h"
#include "clips/RecordChecks.h"
#include "platform/base/Error.h"
#include "platform/base/LittleEndian.h"

namespace {

constexpr char kTag[] = "VistrelBoard1";
constexpr char kWhat[] = "list of Clips";

void AppendName(QByteArray& record, const QString& name) {
    const QByteArray bytes = name.toUtf8();
    // The length counts UTF-8 bytes, not characters. An empty name is written as the length 0
    // alone.
    AppendU32(record, static_cast<std::uint32_t>(bytes.size()));
    record.append(bytes);
}

QString ReadName(TRecordReader& reader) {
    const QString name = QString::fromUtf8(reader.Bytes(reader.U32()));
    if (!name.isEmpty() && !IsImageRecordName(name)) {
        throw EPlatformError(QStringLiteral("The list of Clips is damaged"));
    }
    return name;
}

// The limit itself is refused. Comparing before the cast matters: a value such as 0xFFFFFFFF would
// otherwise turn into -1 and pass as small.
int Within(std::uint32_t value, std::uint32_t limit) {
    if (value >= limit) {
        throw EPlatformError(QStringLiteral("The list of Clips is damaged"));
    }
    return static_cast<int>(value);
}

}  // namespace

bool IsImageRecordName(const QString& name) {
    // A record named in a board is opened inside the session folder: nothing else may pass.
    static const QRegularExpression pattern(QStringLiteral("^image-[0-9a-f]{16}-[0-9]$"));
    return pattern.match(name).hasMatch();
}

QByteArray EncodeBoardRecord(const TBoardRecord& board) {
    QByteArray record(kTag);
    AppendU32(record, static_cast<std::uint32_t>(board.clipCount));
    AppendU32(record, static_cast<std::uint32_t>(board.selected));
    AppendU32(record, static_cast<std::uint32_t>(board.undoIndex));
    AppendU32(record, static_cast<std::uint32_t>(board.undoFlag));
    AppendName(record, board.undoImage);
    AppendU32(record, static_cast<std::uint32_t>(board.clips.size()));
    for (const TBoardRecord::Clip& clip : board.clips) {
        AppendU32(record, static_cast<std::uint32_t>(clip.index));
        AppendU32(record, static_cast<std::uint32_t>(clip.flag));
        AppendName(record, clip.image);
    }
    AppendChecksum(record);
    return record;
}

TBoardRecord DecodeBoardRecord(const QByteArray& record) {
    const QByteArrayView body = CheckedBody(record, kWhat);
    TRecordReader reader(body, kWhat);
    reader.ExpectTag(kTag);
    TBoardRecord board;
    // With the limit one higher, a board of exactly kMaxClipCount Clips is accepted and one more
    // is refused.
    board.clipCount = Within(reader.U32(), kMaxClipCount + 1);
    const auto count = static_cast<std::uint32_t>(board.clipCount);
    // Without a Clip the upper bound of the clamps below would be -1, under their lower bound,
    // which std::clamp does not allow.
    if (count == 0) {
        throw EPlatformError(QStringLiteral("The list of Clips is damaged"));
    }
    // The selection and the undo slot always name a Clip when the window works on them.
    board.selected = std::clamp(static_cast<int>(reader.U32()), 0, board.clipCount - 1);
    // In a board of 5 Clips a stored 9 becomes 4, and 0xFFFFFFFF, read as -1, becomes 0.
    board.undoIndex = std::clamp(static_cast<int>(reader.U32()), 0, board.clipCount - 1);
    board.undoFlag = Within(reader.U32(), 2);
    board.undoImage = ReadName(reader);
    // A board has no more entries than Clips, which also bounds the loop.
    const std::uint32_t entries = Within(reader.U32(), count + 1);
    for (std::uint32_t k = 0; k < entries; ++k) {
        TBoardRecord::Clip clip;
        clip.index = Within(reader.U32(), count);
        clip.flag = Within(reader.U32(), 2);
        clip.image = ReadName(reader);
        // ReadName lets an empty name through for the undo slot, but a listed Clip must have its
        // record.
        if (clip.image.isEmpty()) {
            throw EPlatformError(QStringLiteral("The list of Clips is damaged"));
        }
        board.clips.push_back(clip);
    }
    reader.ExpectEnd();
    return board;
}
