#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The list that ties a session's image records into a board: the number of Clips, the selection,
// which record each occupied Clip holds with its unsaved flag, and the undo slot. Written last,
// so it names only records already on disk.
struct TBoardRecord {
    struct Clip {
        int index = 0;
        int flag = 0;
        QString image;
    };

    int clipCount = 0;
    int selected = 0;
    std::vector<Clip> clips;
    int undoIndex = 0;
    int undoFlag = 0;
    // Empty when the undo slot holds no image.
    QString undoImage;
};

QByteArray EncodeBoardRecord(const TBoardRecord& board);
// Raises the platform error when the record is damaged, truncated or names a file that is no
// image record of a session.
TBoardRecord DecodeBoardRecord(const QByteArray& record);

// Whether `name` is the name the journal gives an image record.
bool IsImageRecordName(const QString& name);
