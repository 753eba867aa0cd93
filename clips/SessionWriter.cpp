#include "clips/SessionWriter.h"

#include <QFileInfo>

#include "clips/BoardRecord.h"
#include "platform/base/FileIO.h"

const QString kBoardRecordName = QStringLiteral("board");

QString ImageRecordName(const TBitmap& image) {
    // The cache key stays with pixels shared by copies and changes with any change to them.
    return QStringLiteral("image-%1-%2")
        .arg(static_cast<quint64>(image.Image().cacheKey()), 16, 16, QLatin1Char('0'))
        .arg(static_cast<int>(image.PixelFormat()));
}

void TSessionWriter::EnsureSession() {
    // A folder that went away (removed by hand, a state folder wiped) is made anew.
    if (folder_ && QFileInfo(folder_->Path()).isDir()) {
        return;
    }
    folder_.reset();
    written_.clear();
    stored_.clear();
    TNewSession session = CreateSession(root_);
    lock_ = std::move(session.lock);
    folder_ = std::make_unique<TDurableFolder>(session.folder);
    folder_->beforeOperation = [this] {
        if (beforeOperation) {
            beforeOperation();
        }
    };
}

namespace {

QString RecordOf(const TBitmap& image, const QString& record) {
    return record.isEmpty() ? ImageRecordName(image) : record;
}

}  // namespace

bool TSessionWriter::WriteImage(const TBitmap& image, const QString& name, const TLate& late) {
    // Pixels that left memory are on disk already, under the name they come with.
    if (image.Empty() || written_.contains(name)) {
        return false;
    }
    bool hurried = false;
    const TLate noting = [&late, &hurried](double done) {
        return hurried = hurried || (late && late(done));
    };
    folder_->WriteWhole(name, [&image, &noting](const TByteSink& write) {
        WriteImageRecord(image, write, noting);
    });
    written_.insert(name);
    if (hurried) {
        stored_.insert(name);
    }
    return true;
}

namespace {

struct TInterrupted {};

}  // namespace

void TSessionWriter::CompactOne(const std::function<bool()>& interrupted) {
    // Out of the list whatever comes: one that cannot be read or written is not tried again.
    const QString name = stored_.extract(stored_.begin()).value();
    const auto giveUpWhenInterrupted = [&interrupted] {
        if (interrupted()) {
            throw TInterrupted{};
        }
    };
    try {
        const TBitmap image = DecodeImageRecord(ReadWholeFile(folder_->PathOf(name)),
                                                kMaxImagePixels, giveUpWhenInterrupted);
        folder_->WriteWhole(name, [&image, &giveUpWhenInterrupted](const TByteSink& write) {
            WriteImageRecord(image, write, [&giveUpWhenInterrupted](double /*done*/) {
                giveUpWhenInterrupted();
                return false;
            });
        });
        folder_->SyncFolder();
    } catch (const TInterrupted&) {
        stored_.insert(name);
    }
}

std::set<QString> TSessionWriter::Write(const TBoardSnapshot& board,
                                        const std::atomic<bool>& cancel, const TLate& late) {
    EnsureSession();
    TBoardRecord record;
    record.clipCount = board.clipCount;
    record.selected = board.selected;
    record.undoIndex = board.undoIndex;
    record.undoFlag = board.undoFlag;
    bool wroteImages = false;
    std::set<QString> named;
    for (const TBoardSnapshot::Clip& clip : board.clips) {
        if (cancel) {
            return {};
        }
        const QString name = RecordOf(clip.image, clip.record);
        wroteImages = WriteImage(clip.image, name, late) || wroteImages;
        record.clips.push_back({clip.index, clip.flag, name});
        named.insert(name);
    }
    if (!board.undoImage.Empty() || !board.undoRecord.isEmpty()) {
        record.undoImage = RecordOf(board.undoImage, board.undoRecord);
        wroteImages = WriteImage(board.undoImage, record.undoImage, late) || wroteImages;
        named.insert(record.undoImage);
    }
    if (wroteImages) {
        folder_->SyncFolder();
    }
    folder_->WriteWhole(kBoardRecordName, EncodeBoardRecord(record));
    folder_->SyncFolder();
    // Images no longer named go only once the board that names them no more is on disk.
    for (auto it = written_.begin(); it != written_.end();) {
        if (named.contains(*it)) {
            ++it;
            continue;
        }
        folder_->Remove(*it);
        stored_.erase(*it);
        it = written_.erase(it);
    }
    return named;
}

void TSessionWriter::Remove() {
    if (folder_) {
        RemoveSession(folder_->Path());
    }
    folder_.reset();
    lock_.reset();
    written_.clear();
    stored_.clear();
}
