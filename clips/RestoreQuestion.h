#pragma once

#include <QString>

struct TOrphanSession;

// The question that offers a crashed session back. Its count is the pictures Yes brings back,
// the undo image among them, so it says so when that image is one: a count larger than the
// filled Clips, or a question with no filled Clip at all, would puzzle without it.
QString RestoreQuestion(const TOrphanSession& orphan);
