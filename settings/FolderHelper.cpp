#include "settings/FolderHelper.h"

#include <QStandardPaths>

void GetSpecialFolder(int csidl, QString& path) {
    if (csidl != CSIDL_PERSONAL) {
        return;
    }
    // The folder need not exist yet: whoever writes into it creates it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty()) {
        path = folder;
    }
}

void GetDocumentsFolder(QString& path) {
    GetSpecialFolder(CSIDL_PERSONAL, path);
}

QString IncludeTrailingPathDelimiter(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
