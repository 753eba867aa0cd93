/*
 * Builds the question from the number of images and whether the undo image is among them, with
 * separate wording for a single image.
 */
#include "clips/RestoreQuestion.h"

#include "clips/SessionReader.h"

QString RestoreQuestion(const TOrphanSession& orphan) {
    const QString opening = QStringLiteral("Vistrel did not close normally. ");
    const int images = orphan.heldImages;
    if (!orphan.heldUndoImage) {
        return opening + (images == 1
                              ? QStringLiteral("Restore the 1 image it held?")
                              : QStringLiteral("Restore the %1 images it held?").arg(images));
    }
    // The count already includes the undo image: 3 held reads as 3 images, one of them Undo's.
    return opening +
           (images == 1
                ? QStringLiteral("Restore the 1 image it held, the one Undo brings back?")
                : QStringLiteral("Restore the %1 images it held, one of them the image Undo "
                                 "brings back?")
                      .arg(images));
}
