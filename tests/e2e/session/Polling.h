#pragma once

#include <functional>

// Asks `done` every 100 ms until it holds or `timeoutMs` have passed; its last answer.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);
