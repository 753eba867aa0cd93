#pragma once

#include <chrono>
#include <functional>

// The display goes away under the program: the X server or the compositor dies, or a logout
// takes the display down before it signals the programs. Qt then ends the program at once,
// without returning to the message loop (on Wayland without even running exit handlers), so
// the only word the program gets is the warning Qt logs on the way out. `lost` runs then, on
// the thread that logs it, once; an end that takes longer than `bound` is cut short.
class TDisplayLoss {
  public:
    TDisplayLoss(std::function<void()> lost, std::chrono::seconds bound);
    ~TDisplayLoss();
    TDisplayLoss(const TDisplayLoss&) = delete;
    TDisplayLoss& operator=(const TDisplayLoss&) = delete;
};
