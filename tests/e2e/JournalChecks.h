#pragma once

#include <QString>

// Whether a session under the journal root `root` holds an image record, whole or still under
// its temporary name: the program has begun to keep its picture.
bool AnImageRecordIsBeingWrittenOrDone(const QString& root);
