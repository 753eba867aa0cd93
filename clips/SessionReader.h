#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "clips/BoardSnapshot.h"
#include "clips/SessionFolders.h"

// A board read back from a session folder: what was sound, and what could not be restored.
struct TRestoredBoard {
    TBoardSnapshot board;
    // "Clip 3", "the undo image", "the order of the Clips", ... in the order found.
    QStringList lost;
};

// The images a session folder holds: as its board names them, the undo image counted when no
// Clip holds the same picture, or, when the board cannot be read, its image records. -1 when
// the folder itself cannot be read.
int HeldImages(const QString& folder);
// Whether the undo image is one of the images HeldImages counts.
bool HoldsUndoImageOfItsOwn(const QString& folder);

// Reads a session folder; never raises: whatever cannot be read is named in `lost`. Without a
// readable board, the sound images fill the first Clips, counted as unsaved.
TRestoredBoard ReadSession(const QString& folder);

// A session folder left by a program that no longer runs, held while it is restored or removed.
struct TOrphanSession {
    QString folder;
    int heldImages = 0;
    bool heldUndoImage = false;
    std::unique_ptr<TSessionLock> lock;
};

// The newest orphan under `root` that holds images or cannot be read; orphans without images
// are removed on the way. Nothing when no orphan is left.
std::unique_ptr<TOrphanSession> TakeOrphan(const QString& root);
