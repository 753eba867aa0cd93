#pragma once

#include <QString>

// Where every running program keeps the files its drags offer: one folder each, named by its
// process id, under the user's cache folder.
QString DragOutRoot();
// This program's folder under `root`, made private to the user (0700); empty when it cannot be
// made.
QString MakeDragOutFolder(const QString& root);
// Removes the folders under `root` whose program is no longer running.
void RemoveAbandonedDragOutFolders(const QString& root);
