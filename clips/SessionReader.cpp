/*
 * Finds a session folder whose owner has ended and turns its records back into a board. TakeOrphan
 * locks a folder before looking inside and hands the lock on with it, so no other program can take
 * it meanwhile. ReadSession then follows the board record if that can be read, and otherwise lines
 * up the image records found in the folder. Pictures that fail to load are listed as lost and do
 * not stop the rest.
 */
#include "clips/SessionReader.h"

#include <QDir>
#include <algorithm>

#include "clips/BoardRecord.h"
#include "clips/ClipLimit.h"
#include "clips/ImageRecord.h"
#include "clips/SessionWriter.h"
#include "platform/base/Error.h"
#include "platform/base/FileIO.h"

namespace {

constexpr int kRowLength = 6;

// A board record that raises EPlatformError when read or decoded counts as none, which sends the
// callers to the bare image records.
std::optional<TBoardRecord> ReadBoard(const QString& folder) {
    try {
        return DecodeBoardRecord(ReadWholeFile(folder + QLatin1Char('/') + kBoardRecordName));
    } catch (const EPlatformError&) {
        return std::nullopt;
    }
}

// The image records present, oldest pixels first: names carry the order they were made in.
QStringList ImageRecords(const QString& folder) {
    // entryList sorts by name, and the cache key in a name is padded to 16 hex digits, so text
    // order is also number order.
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (IsImageRecordName(name)) {
            names << name;
        }
    }
    return names;
}

std::optional<TBitmap> ReadImage(const QString& folder, const QString& name) {
    try {
        TBitmap image = DecodeImageRecord(ReadWholeFile(folder + QLatin1Char('/') + name));
        // A record that decodes to an empty image is treated like one that cannot be read.
        if (!image.Empty()) {
            return image;
        }
    } catch (const EPlatformError&) {
    }
    return std::nullopt;
}

TRestoredBoard FromBoard(const QString& folder, const TBoardRecord& record) {
    TRestoredBoard restored;
    TBoardSnapshot& board = restored.board;
    board.clipCount = record.clipCount;
    board.selected = record.selected;
    board.undoIndex = record.undoIndex;
    // A lost Clip leaves a gap: the others keep their recorded index, and none moves up.
    for (const TBoardRecord::Clip& clip : record.clips) {
        if (std::optional<TBitmap> image = ReadImage(folder, clip.image)) {
            board.clips.push_back({clip.index, clip.flag, std::move(*image), QString()});
        } else {
            restored.lost << QStringLiteral("Clip %1").arg(clip.index);
        }
    }
    if (!record.undoImage.isEmpty()) {
        if (std::optional<TBitmap> image = ReadImage(folder, record.undoImage)) {
            board.undoImage = std::move(*image);
            board.undoFlag = record.undoFlag;
        } else {
            restored.lost << QStringLiteral("the undo image");
        }
    }
    return restored;
}

// The index grows only with images that load, so the Clips are filled from 0 without gaps, and a
// bad record costs no place.
TRestoredBoard WithoutBoard(const QString& folder) {
    TRestoredBoard restored;
    restored.lost << QStringLiteral("the order of the Clips");
    TBoardSnapshot& board = restored.board;
    int index = 0;
    for (const QString& name : ImageRecords(folder)) {
        // The last row keeps its empty Clip within the most Clips a board holds.
        if (index == kMaxClipCount - 1) {
            restored.lost << QStringLiteral("an image");
            continue;
        }
        if (std::optional<TBitmap> image = ReadImage(folder, name)) {
            // Counted as unsaved: nothing tells whether they were saved.
            board.clips.push_back({index++, 1, std::move(*image), QString()});
        } else {
            restored.lost << QStringLiteral("an image");
        }
    }
    // Whole rows, with an empty Clip left after the images for the next paste.
    board.clipCount = (index / kRowLength + 1) * kRowLength;
    board.selected = index;
    board.undoIndex = index;
    return restored;
}

}  // namespace

namespace {

// An undo image shared with a Clip (a Delete undone) is one picture, not two.
bool UndoImageOfItsOwn(const TBoardRecord& board) {
    return !board.undoImage.isEmpty() &&
           std::ranges::none_of(board.clips, [&board](const TBoardRecord::Clip& clip) {
               return clip.image == board.undoImage;
           });
}

}  // namespace

// Counts names in the board without opening the images, so ReadSession may restore fewer. Two
// Clips that share a record count as two; three Clips and an undo image of its own give 4, or 3 if
// a Clip names the same record.
int HeldImages(const QString& folder) {
    if (!QDir(folder).isReadable()) {
        return -1;
    }
    if (const std::optional<TBoardRecord> board = ReadBoard(folder)) {
        return static_cast<int>(board->clips.size()) + (UndoImageOfItsOwn(*board) ? 1 : 0);
    }
    return static_cast<int>(ImageRecords(folder).size());
}

// False without a readable board, as nothing then tells an undo image from the others.
bool HoldsUndoImageOfItsOwn(const QString& folder) {
    const std::optional<TBoardRecord> board = ReadBoard(folder);
    return board && UndoImageOfItsOwn(*board);
}

TRestoredBoard ReadSession(const QString& folder) {
    if (const std::optional<TBoardRecord> board = ReadBoard(folder)) {
        return FromBoard(folder, *board);
    }
    return WithoutBoard(folder);
}

std::unique_ptr<TOrphanSession> TakeOrphan(const QString& root) {
    // Done first, so that folders abandoned while being made are not met in the loop.
    RemoveUnfinishedSessions(root);
    for (const QString& folder : SessionFolders(root)) {
        std::unique_ptr<TSessionLock> lock = TSessionLock::TryHold(folder);
        // Its program still runs, or another one is already restoring it.
        if (!lock) {
            continue;
        }
        const int held = HeldImages(folder);
        // Only an exact 0 removes the folder; -1, a folder that cannot be read, goes to the caller
        // instead. The lock is still held during the removal.
        if (held == 0) {
            RemoveSession(folder);
            continue;
        }
        // The lock moves into the result, so the folder stays held for as long as the caller keeps
        // it.
        return std::make_unique<TOrphanSession>(
            TOrphanSession{folder, held, HoldsUndoImageOfItsOwn(folder), std::move(lock)});
    }
    return nullptr;
}
