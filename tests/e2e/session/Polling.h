#pragma once

#include <functional>

// Asks `done` every 100 ms until it holds or `timeoutMs` have passed; whether it held. It is
// not asked again once it has held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);
