#pragma once

#include <functional>

class TCancelSignal;

// Runs `work` on a thread of its own while the program's windows go on repainting. Meanwhile
// the user's input is held off, so no other command starts, except Escape, which raises the
// cancel signal `work` is given. An error `work` raises comes out here, in the caller's thread.
void RunInBackground(const std::function<void(const TCancelSignal&)>& work);
