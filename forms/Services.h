#pragma once

class Clipboard;
class Dialogs;
class Dragging;
class Screen;

// The seams through which the windows reach the desktop; tests pass scripted ones.
struct Services {
    Dialogs& dialogs;
    Screen& screen;
    Clipboard& clipboard;
    Dragging& dragging;
};
