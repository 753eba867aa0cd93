/*
 * Holds the help window's starting text as a list with one entry for each line. The window joins
 * the entries with line breaks, so an empty QString becomes a blank line, and an entry that begins
 * with two blanks carries on the item above it.
 */
#include "forms/help/HelpText.h"

// The blanks at the starts and ends of some lines are deliberate: the text is shown as written.
QStringList HelpText() {
    // Two literals inside one QStringLiteral form a single entry, so a break in the source there
    // is no break in the text. The help window wraps long entries at its width and keeps its
    // scroll bars off, so added lines can run past the bottom with no bar to show it.
    return {
        QStringLiteral("- Vistrel provides several image clipboards."),
        QString(),
        QStringLiteral("- Use the menus or right-click popup to Copy, Paste, or Show Full Image."),
        QString(),
        QStringLiteral("- Shortcut keys: Ctrl-C Copy, Ctrl-V Paste, and Ctrl-Z Undo."),
        QString(),
        QStringLiteral("- Tab or use Arrow keys to select Clips, roll the mouse over a Clip, or "
                       "click a "),
        QStringLiteral("  Clip to select."),
        QString(),
        QStringLiteral("- Show Full Image previews the Clip contents real-size, unless it's too "),
        QStringLiteral("  big to fit.  In that case, it gets re-sized."),
        QString(),
        QStringLiteral("- Use the Delete button to clear the active Clip, or use the Clear All "
                       "Clips"),
        QStringLiteral("  button to erase all occupied Clips."),
        QString(),
        QStringLiteral("- Use Save As to save the active Clip, or Save All to save all occupied "
                       "Clips"),
        QStringLiteral("  When all Clips are saved, the files have a number starting at 1 added "
                       "to"),
        QStringLiteral("  the end of the filename.  For example, if you specify the file name as"),
        QStringLiteral("  ClipA.jpg, the file names are ClipA1.jpg, ClipA2.jpg, ClipA3.jpg, etc."),
        QString(),
        QStringLiteral("- Use the Add Clips button to add more empty clips at the bottom."),
        QString(),
        QStringLiteral("- HINT: When an image is displayed in a separate window, Left-Click to"),
        QStringLiteral("  close the window or Right-Click to toggle between normal and tiled "
                       "view.  "),
    };
}
