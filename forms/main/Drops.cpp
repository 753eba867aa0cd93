// Taking in files dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <optional>

#include "forms/main/ClipScans.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/base/Failure.h"
#include "platform/base/WorkAhead.h"
#include "platform/codecs/PictureFiles.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/BusyCursor.h"
#include "platform/widgets/Image.h"

namespace {

enum class TDroppedKind { Jpeg, Bmp, NotTaken };

// Only the extension counts, in any letter case: ".jpeg" or a name without one is not taken.
TDroppedKind KindOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (extension.compare(QLatin1String(".JPG"), Qt::CaseInsensitive) == 0) {
        return TDroppedKind::Jpeg;
    }
    if (extension.compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0) {
        return TDroppedKind::Bmp;
    }
    return TDroppedKind::NotTaken;
}

// The picture of one dropped file, or nothing for a file whose extension is not taken. Decoding
// touches no Clip, so a file that fails leaves every Clip as it was.
std::optional<TBitmap> DecodeDroppedFile(const QString& path) {
    switch (KindOf(path)) {
        case TDroppedKind::Jpeg:
            return ReadJpegFile(path);
        case TDroppedKind::Bmp:
            return ReadBmpFile(path);
        case TDroppedKind::NotTaken:
            break;
    }
    return std::nullopt;
}

std::optional<TBitmap> DecodeWithBusyCursor(const QString& path) {
    const TBusyCursor busy;
    return DecodeDroppedFile(path);
}

// What became of a file named on the command line: its picture, or why there is none.
struct TNamedFile {
    std::optional<TBitmap> picture;
    QString failure;
};

TNamedFile ReadNamedFile(const QString& path) {
    TNamedFile file;
    if (KindOf(path) == TDroppedKind::NotTaken) {
        file.failure = QStringLiteral("\"%1\" is not a JPEG (.jpg) or BMP (.bmp) file").arg(path);
    } else if (const std::optional<QString> failure =
                   FailureOf([&] { file.picture = DecodeDroppedFile(path); })) {
        file.failure = *failure;
    }
    return file;
}

QStringList TakenFiles(const QStringList& paths) {
    QStringList taken;
    for (const QString& path : paths) {
        if (KindOf(path) != TDroppedKind::NotTaken) {
            taken << path;
        }
    }
    return taken;
}

// Other URLs (and the comment lines of a uri-list) are no files this program can read.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

// The files are only read: a drag that would move them away from their source is refused.
bool TakeAsCopy(QDropEvent* event) {
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}

// A drag is welcome while no other drop is being taken in and it brings at least one file
// from another program: a picture dragged out of this program's own windows is no file dropped
// on it, and taking it in would only copy a Clip to itself.
bool Welcome(const QDropEvent* event, bool busy) {
    return !busy && !event->source() && !LocalFiles(event->mimeData()).isEmpty();
}

void AnswerDrag(QDragMoveEvent* event, bool busy) {
    if (!Welcome(event, busy)) {
        event->ignore();
        return;
    }
    TakeAsCopy(event);
}

}  // namespace

void TfKestova::dragEnterEvent(QDragEnterEvent* event) {
    AnswerDrag(event, takingDrop_);
}

void TfKestova::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(event, takingDrop_);
}

void TfKestova::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (!Welcome(event, takingDrop_) || !TakeAsCopy(event)) {
        return;
    }
    takingDrop_ = true;
    const QPoint dropPoint = centralWidget()->mapFrom(this, event->position().toPoint());
    // The files are taken in once the drag has ended, as the shell's drop message is, so the
    // program the files came from is not held while a message box waits for the user. By then
    // the pointer may have rolled the selection onto the Clip under it: the drop keeps the one
    // the user saw when letting go.
    const int selected = clips_.Selected();
    QMetaObject::invokeMethod(
        this, [this, paths, dropPoint, selected] { AcceptFiles(paths, dropPoint, selected); },
        Qt::QueuedConnection);
}

void TfKestova::AcceptFiles(const QStringList& paths, QPoint dropPoint, int selected) {
    TakeInFiles(paths, paths.size() > 1, dropPoint, selected);
}

void TfKestova::OpenFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    // Queued as a drop is: a file that cannot be read is reported from the event loop, and
    // drags are refused until the files are in.
    takingDrop_ = true;
    QMetaObject::invokeMethod(
        this, [this, paths] { TakeInNamedFiles(paths); }, Qt::QueuedConnection);
}

// Unlike a drop, which the first file that cannot be read ends, every file that can be read is
// taken and the others are reported together: "Open With" hands over many files at once.
void TfKestova::TakeInNamedFiles(const QStringList& paths) {
    const auto end = qScopeGuard([this] { takingDrop_ = false; });
    const std::vector<int> occupied = clips_.Occupancy();
    raise();
    activateWindow();
    if (!SayOccupiedClips(occupied)) {
        return;
    }
    QStringList failures;
    {
        const TBusyCursor busy;
        TWorkAhead<TNamedFile> files(std::size_t(paths.size()), [&paths](std::size_t k) {
            return ReadNamedFile(paths[qsizetype(k)]);
        });
        int clip = 0;
        for (qsizetype k = 0; k < paths.size(); ++k) {
            while (clip < std::ssize(occupied) && occupied[clip] > 0) {
                ++clip;
            }
            if (clip == std::ssize(occupied)) {
                break;
            }
            const TNamedFile file = files.Next();
            if (file.picture) {
                clips_.Fill(clip++, *file.picture, 1);
                store_.Journal().PostNow();
            } else {
                failures << file.failure;
            }
        }
    }
    if (failures.size() == 1) {
        TApplication::Instance()->ShowException(failures.constFirst());
    } else if (!failures.isEmpty()) {
        TApplication::Instance()->ShowException(
            QStringLiteral("%1 files were not taken in:\n").arg(failures.size()) +
            failures.join(QStringLiteral(".\n")));
    }
}

void TfKestova::TakeInFiles(const QStringList& paths, bool asSeveral, QPoint dropPoint,
                            int selected) {
    // However the drop ends, a file that cannot be read included, the next one is welcome.
    const auto dropEnd = qScopeGuard([this] { takingDrop_ = false; });
    const std::vector<int> occupied = clips_.Occupancy();
    raise();
    activateWindow();
    if (asSeveral) {
        AcceptSeveralFiles(paths, occupied);
    } else if (paths.size() == 1) {
        AcceptOneFile(paths.constFirst(), dropPoint, selected, occupied);
    }
}

bool TfKestova::SayOccupiedClips(const std::vector<int>& occupied) {
    QString text = QStringLiteral("Clip ");
    const int ClipCt = clips_.Count();
    int occupiedCount = 0;
    for (int i = 0; i < ClipCt; ++i) {
        if (occupied[i] > 0) {
            ++occupiedCount;
            text += QStringLiteral(" %1").arg(i);
        }
    }
    text += QStringLiteral(" in use and will not be overwritten");
    if (occupiedCount == ClipCt) {
        services_.dialogs.ShowMessageBox({QStringLiteral("No empty Clips"), QStringLiteral("Sorry"),
                                          Dialogs::Buttons::OK, Dialogs::Icon::None});
        return false;
    }
    if (occupiedCount > 0) {
        services_.dialogs.ShowMessageBox(
            {text, QStringLiteral("Multiple Paste"), Dialogs::Buttons::OK, Dialogs::Icon::None});
    }
    return true;
}

void TfKestova::AcceptSeveralFiles(const QStringList& paths, const std::vector<int>& occupied) {
    if (!SayOccupiedClips(occupied)) {
        return;
    }
    const int ClipCt = clips_.Count();
    // A file that is not taken leaves its Clip to the next file; files beyond the last empty
    // Clip are never read.
    const QStringList taken = TakenFiles(paths);
    std::vector<int> empty;
    for (int j = 0; j < ClipCt && std::ssize(empty) < taken.size(); ++j) {
        if (occupied[j] == 0) {
            empty.push_back(j);
        }
    }
    const TBusyCursor busy;
    // Later files are decoded while earlier ones fill their Clips, which happens in order: a
    // file that cannot be read stops the drop with the Clips before it filled.
    TWorkAhead<std::optional<TBitmap>> pictures(
        empty.size(), [&taken](std::size_t k) { return DecodeDroppedFile(taken[qsizetype(k)]); });
    for (const int j : empty) {
        // A file of no bytes empties its Clip; its thumbnail shows the empty-Clip colour then.
        clips_.Fill(j, *pictures.Next(), 1);
        // Each picture's two seconds to reach the disk start as it fills its Clip.
        store_.Journal().PostNow();
    }
}

void TfKestova::AcceptOneFile(const QString& path, QPoint dropPoint, int selected,
                              const std::vector<int>& occupied) {
    if (!DroppedOnClip(selected, dropPoint)) {
        const int k = FirstEmpty(occupied);
        if (k < 0) {
            TApplication::Instance()->ShowMessage(QStringLiteral("No Available Clips"));
            return;
        }
        TApplication::Instance()->ShowMessage(QStringLiteral("Empty Clip at %1").arg(k));
        // The Clip keeps the flag it had.
        if (const std::optional<TBitmap> picture = DecodeWithBusyCursor(path)) {
            clips_.Replace(k, *picture, std::nullopt);
        }
        return;
    }
    const int s = selected;
    if (occupied[s] > 0) {
        const Dialogs::Answer answer = services_.dialogs.ShowMessageBox(
            {QStringLiteral("Replace Image?"), QStringLiteral("Clip%1 is not Empty").arg(s),
             Dialogs::Buttons::OKCancel, Dialogs::Icon::None});
        if (answer != Dialogs::Answer::OK) {
            return;
        }
    }
    if (const std::optional<TBitmap> picture = DecodeWithBusyCursor(path)) {
        clips_.Replace(s, *picture, 1);
        ClipMouseEnter(IMs[s]);
    }
}

bool TfKestova::DroppedOnClip(int index, QPoint dropPoint) const {
    if (index < 0 || index >= clips_.Count()) {
        return false;
    }
    // A thumbnail scrolled out of sight lies under the control panel, not under the drop.
    QWidget* visibleGrid = sbMain->viewport();
    if (!visibleGrid->rect().contains(visibleGrid->mapFrom(centralWidget(), dropPoint))) {
        return false;
    }
    const QPoint thumbnail = IMs[index]->mapTo(visibleGrid, QPoint(0, 0));
    const int left = thumbnail.x();
    const int top = thumbnail.y() + pCtls->height();
    // Strictly inside: the outermost ring of the thumbnail's pixels does not count.
    return left < dropPoint.x() && dropPoint.x() < left + isz - 1 && top < dropPoint.y() &&
           dropPoint.y() < top + isz - 1;
}
