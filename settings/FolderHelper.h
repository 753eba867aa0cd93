#pragma once

#include <QString>

// Identifiers of the shell folders the program asks for.
inline constexpr int CSIDL_PERSONAL = 5;  // the user's Documents folder

// Sets path to the current location of the shell folder csidl. When the folder cannot be
// looked up, path keeps what it held before; nothing is shown or raised.
void GetSpecialFolder(int csidl, QString& path);
// GetSpecialFolder(CSIDL_PERSONAL, path): the XDG documents directory on this desktop.
void GetDocumentsFolder(QString& path);

// The folder with a "/" at its end; an empty folder becomes "/".
QString IncludeTrailingPathDelimiter(const QString& folder);
