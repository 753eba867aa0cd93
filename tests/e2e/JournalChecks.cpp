/*
 * Takes one look at the session folders on disk, without waiting, and stops at the first match.
 */
#include "JournalChecks.h"

#include <QDir>

#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"

// Without QDir::Hidden the listing would leave out the dot-named temporary files.
bool AnImageRecordIsBeingWrittenOrDone(const QString& root) {
    for (const QString& folder : SessionFolders(root)) {
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (!files.filter(QStringLiteral(".image-")).isEmpty() || HeldImages(folder) > 0) {
            return true;
        }
    }
    return false;
}
