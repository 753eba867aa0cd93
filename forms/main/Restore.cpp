// The session journal seen from the window: restoring a board after a crash, and the warning
// that the Clips are not protected.
#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/desktop/BusyCursor.h"

namespace {

const QString kCaption = QStringLiteral("Vistrel");

QString RestoreQuestion(int images) {
    return images == 1
               ? QStringLiteral("Vistrel did not close normally. Restore the 1 image it held?")
               : QStringLiteral("Vistrel did not close normally. Restore the %1 images it held?")
                     .arg(images);
}

}  // namespace

void TfKestova::OfferRestore() {
    std::unique_ptr<TOrphanSession> orphan = TakeOrphan(SessionsRoot());
    if (!orphan) {
        return;
    }
    QStringList lost;
    if (orphan->heldImages < 0) {
        lost << QStringLiteral("the session folder %1 cannot be read").arg(orphan->folder);
        RemoveSession(orphan->folder);
    } else if (services_.dialogs.ShowMessageBox(
                   {RestoreQuestion(orphan->heldImages), kCaption, Dialogs::Buttons::YesNo,
                    Dialogs::Icon::Question}) == Dialogs::Answer::Yes) {
        const TBusyCursor busy;
        const TRestoredBoard restored = ReadSession(orphan->folder);
        RestoreBoard(restored.board);
        lost = restored.lost;
        // The images must be safe in this program's session before the old one goes: a crash
        // in between would lose them both.
        clips_.Supersede(std::move(orphan));
    } else {
        // The question is asked once for each session.
        RemoveSession(orphan->folder);
    }
    if (!lost.isEmpty()) {
        services_.dialogs.ShowMessageBox(
            {QStringLiteral("Some of what Vistrel held could not be restored: %1.")
                 .arg(lost.join(QStringLiteral(", "))),
             kCaption, Dialogs::Buttons::OK, Dialogs::Icon::Warning});
    }
}

void TfKestova::RestoreBoard(const TBoardSnapshot& board) {
    if (board.clipCount > clips_.Count()) {
        int more = board.clipCount - clips_.Count();
        GrowGrid(more);
    } else if (board.clipCount < clips_.Count()) {
        ShrinkGridTo(board.clipCount);
    }
    clips_.Rebuild(board);
    for (int i = 0; i < clips_.Count(); ++i) {
        ShowClip(i);
    }
    RefreshFrames();
    ScrollSelectionIntoView();
}

void TfKestova::WarnUnprotected(const QString& reason) {
    services_.dialogs.ShowMessageBox(
        {QStringLiteral("The images are not protected from a crash: Vistrel cannot keep them "
                        "on disk. It goes on working and tries again at the next change.\n\n%1.")
             .arg(reason),
         kCaption, Dialogs::Buttons::OK, Dialogs::Icon::Warning});
}
