#pragma once

// Makes the Windows-metric stand-ins for the program's fonts known to Qt when the desktop has
// them installed outside the font path (Wine's Tahoma); otherwise Qt's own fallback applies.
void RegisterStandInFonts();
