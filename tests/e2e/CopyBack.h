#pragma once

#include <QImage>

#include "XvfbSession.h"

// Copies the program's selected Clip back, pressing Ctrl+C until the program owns the clipboard
// (keys are held off while a paste is under way); the picture other programs then read, null
// when the program did not take the clipboard within the time (the owner that offered the
// picture would otherwise answer in its place). The program's window has the keyboard.
QImage CopyBack(XvfbSession& session, int timeoutMs);
