#pragma once

// The most Clips a board holds. The window builds two controls and a thumbnail for each Clip,
// so a board must stay within what it builds in a moment: Add Clips stops here, and a board
// record beyond it is no board this program wrote.
inline constexpr int kMaxClipCount = 6000;
