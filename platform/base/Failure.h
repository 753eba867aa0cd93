#pragma once

#include <QString>
#include <functional>
#include <optional>

// The message of the platform's error `step` raised, or nothing when it completed: for the few
// steps that go on past a failure and report all of them together at the end.
std::optional<QString> FailureOf(const std::function<void()>& step);
