// The session journal seen from the window: the words and the grid of restoring a board after
// a crash (the policy is the journal link's), and the warning that the Clips are not protected.
#include "clips/RestoreQuestion.h"
#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"
#include "forms/main/GridUpdatesHeld.h"
#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/desktop/BusyCursor.h"

namespace {

const QString kCaption = QStringLiteral("Vistrel");

}  // namespace

void TfKestova::OfferRestore() {
    const auto ask = [this](const TOrphanSession& orphan) {
        switch (
            services_.dialogs.ShowMessageBox({RestoreQuestion(orphan), kCaption,
                                              Dialogs::Buttons::YesNo, Dialogs::Icon::Question})) {
            case Dialogs::Answer::Yes:
                return TRestoreChoice::Restore;
            case Dialogs::Answer::No:
                return TRestoreChoice::Discard;
            default:
                return TRestoreChoice::Unanswered;
        }
    };
    const auto whileBusy = [](const std::function<void()>& reading) {
        const TBusyCursor busy;
        reading();
    };
    const auto rebuild = [this](const TBoardSnapshot& board) { RestoreBoard(board); };
    const QStringList lost =
        store_.Journal().RestoreOrphan(SessionsRoot(), {ask, whileBusy, rebuild});
    if (!lost.isEmpty()) {
        services_.dialogs.ShowMessageBox(
            {QStringLiteral("Some of what Vistrel held could not be restored: %1.")
                 .arg(lost.join(QStringLiteral(", "))),
             kCaption, Dialogs::Buttons::OK, Dialogs::Icon::Warning});
    }
}

void TfKestova::RestoreBoard(const TBoardSnapshot& board) {
    const TGridUpdatesHeld held(sbMain->Content());
    // The grid takes the board's number of Clips first; the board then reports every Clip.
    if (board.clipCount > clips_.Count()) {
        GrowGrid(board.clipCount - clips_.Count());
    } else if (board.clipCount < clips_.Count()) {
        ShrinkGridTo(board.clipCount);
    }
    clips_.Rebuild(board);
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
